#include "shell/popups/CtrlPopupLangText.h"

#include "foundation/core/Guard.h"
#include "foundation/lang/LanguageLoader.h"
#include "foundation/lang/Languages.h"
#include "foundation/files/FileTools.h"
#include "foundation/trace/Trace.h"
#include "platform/gui/StyleLookup.h"
#include "shell/events/MainLanguageHost.h"
#include "shell/main/MainNavi.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

void buildPopupLangTextPanel(QWidget* panel)
{
    auto* center = new QGridLayout(panel);
    auto* box = new QGroupBox(QStringLiteral("Choose a Language"), panel);
    box->setObjectName(QStringLiteral("GroupBoxPopupLangText"));
    platform::setStyleLookup(box, QStringLiteral("GroupBoxSimpleStyle"));
    box->setFixedSize(TCtrlPopupLangText::BoxWidth, 400);
    center->addWidget(box, 0, 0, Qt::AlignCenter);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 70, 0, 30);
    auto* scroll = new QScrollArea(box);
    scroll->setObjectName(QStringLiteral("VertScrollBoxPopupLangText"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(false);
    column->addWidget(scroll);
    auto* layout = new QWidget;
    layout->setObjectName(QStringLiteral("LayoutPopUpLangText"));
    scroll->setWidget(layout);
}

TCtrlPopupLangText::TCtrlPopupLangText(IMainFrame* mainFrame, QWidget* backgroundPanel, TCtrlPopupLangMode mode)
    : TCtrlPopupHard(mainFrame, backgroundPanel, nullptr), fLG(std::make_unique<TLanguages>()), fMode(mode)
{
}

TCtrlPopupLangText::~TCtrlPopupLangText() = default;

void TCtrlPopupLangText::OnOpen(IMainFrame* mainFrame)
{
    TCtrlPopupHard::OnOpen(mainFrame);
    if (fMode == TCtrlPopupLangMode::LangLoad) {
        GroupBoxPopupLangText->hide();
        StartAsyncLanguageLoad();
        return;
    }
    GroupBoxPopupLangText->show();
    BuildPopupLangTextChoice();
    if (auto* window = dynamic_cast<QWidget*>(mainFrame))
        OnPopupResize(window);
}

// A popup closed before its load ended (the window closes) gives the
// screen back at once; the load's end then finds nothing to unlock.
void TCtrlPopupLangText::OnClose()
{
    TCtrlPopupHard::OnClose();
    ClearPopupLangText();
    if (fWaitLocked && fMain != nullptr) {
        fWaitLocked = false;
        fMain->GuiWaitUnlock();
    }
}

void TCtrlPopupLangText::ClearPopupLangText()
{
    if (LayoutPopUpLangText == nullptr)
        return;
    for (QPushButton* button : LayoutPopUpLangText->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        delete button;
}

// One button per language, in list order, each showing the language's own
// name (never translated).
void TCtrlPopupLangText::BuildPopupLangTextChoice()
{
    ClearPopupLangText();
    // The list kept from the last refresh, else the one shipped with the
    // application.
    if (auto* main = dynamic_cast<TMainNavi*>(fMain)) {
        try {
            const QString path =
                TFileTools::SafeJoin(main->LanguageHost().LangCachePath(), QStringLiteral("lang_choices.xml"));
            TLanguages::setLanguagesListPath(path);
            if (QFileInfo::exists(path))
                fLG->loadFromXmlFile(path, false);
            else
                fLG->loadFromXmlFile(path + QStringLiteral("res"), true);
        } catch (const std::exception& e) {
            errorTrace(QStringLiteral("TCtrlPopupLangText.BuildPopupLangTextChoice"), &e);
        }
    }
    const QList<LangChoice2*>& choices = fLG->getLanguages();
    const int width = VertScrollBoxPopupLangText->viewport()->width();
    // The language in use is marked, whatever the case or separator of its code.
    // A language taken from the device is held as "?" and its code.
    auto sameCode = [](QString a, QString b) {
        if (b.startsWith(QLatin1Char('?')))
            b.remove(0, 1);
        return a.replace(QLatin1Char('_'), QLatin1Char('-')).compare(b.replace(QLatin1Char('_'), QLatin1Char('-')),
                                                                       Qt::CaseInsensitive) == 0;
    };
    const QString current = fMain != nullptr ? fMain->Lang() : QString();
    int i = 0;
    for (const LangChoice2* choice : choices) {
        auto* button = new QPushButton(choice->DisplayName(), LayoutPopUpLangText);
        button->setObjectName(QStringLiteral("btnLang_") + choice->IsoCode());
        button->setProperty(AutoTranslateProperty, false);
        button->setProperty("tagString", choice->IsoCode());
        platform::setStyleLookup(button, QStringLiteral("btnfloatinglow"));
        button->setCheckable(true);
        button->setChecked(sameCode(choice->IsoCode(), current));
        button->setGeometry(ButtonSideMargin, ButtonPitch * i, std::max(0, width - 2 * ButtonSideMargin), ButtonHeight);
        const QString code = choice->IsoCode();
        connect(button, &QPushButton::clicked, this, [this, code]() {
            guarded("TCtrlPopupLangText.BtnLangClick", [this, code]() {
                std::shared_ptr<TCtrlScreenBase> keep = shared_from_this();
                OnFlagClick(code);
            });
        });
        button->show();
        ++i;
    }
    LayoutPopUpLangText->setFixedSize(width, ButtonPitch * i);
    LayoutPopUpLangText->show();
}

void TCtrlPopupLangText::OnFlagClick(const QString& isoCode)
{
    if (auto* main = dynamic_cast<TMainNavi*>(fMain))
        main->internalChangeLang(isoCode, fMode == TCtrlPopupLangMode::LangChooseForKiosk);
    fMode = TCtrlPopupLangMode::LangLoad;
    StartAsyncLanguageLoad();
}

void TCtrlPopupLangText::StartAsyncLanguageLoad()
{
    waitStart();
    auto self = std::static_pointer_cast<TCtrlPopupLangText>(shared_from_this());
    TThreadProc task = [self]() {
        try {
            if (self->fMode == TCtrlPopupLangMode::LangLoad && self->fMain != nullptr)
                self->AsyncLanguageLoad(self->fMain->Lang(), true);
        } catch (...) {
            self->waitEnd();
            throw;
        }
        self->waitEnd();
    };
    // Without a web-service queue (the window alone) the GUI queue loads.
    auto* main = dynamic_cast<TMainNavi*>(fMain);
    if (main != nullptr && main->WebSvcQueue() == nullptr)
        main->GuiQueueAddCall(task, false);
    else
        fMain->WebSvcAddCall(task);
    // The task holds the popup until it ends the wait; a task its closing
    // queue drops unrun lets the popup go with it.
    waitHoldRelease();
}

void TCtrlPopupLangText::AsyncLanguageLoad(const QString& isoCode, bool required)
{
    auto* main = dynamic_cast<TMainNavi*>(fMain);
    if (main == nullptr)
        return;
    TLanguageLoader::LanguageLoad(main->LanguageHost(), *fLG, isoCode, required, false);
}

void TCtrlPopupLangText::OnWaitStart()
{
    TCtrlPopupHard::OnWaitStart();
    GroupBoxPopupLangText->hide();
    if (!fWaitLocked && fMain != nullptr) {
        fWaitLocked = true;
        fMain->GuiWaitLock();
    }
}

void TCtrlPopupLangText::OnWaitEnd()
{
    TCtrlPopupHard::OnWaitEnd();
    if (fWaitLocked && fMain != nullptr) {
        fWaitLocked = false;
        fMain->GuiWaitUnlock();
    }
    Close();
}

void TCtrlPopupLangText::PanelClick(QObject* sender)
{
    if (fMode != TCtrlPopupLangMode::LangLoad)
        TCtrlPopupHard::PanelClick(sender);
}

// The box fits its buttons, grows up to the window's height and scrolls
// beyond; on windows narrower than 600 the popup is drawn smaller.
void TCtrlPopupLangText::OnPopupResize(QWidget* mainWindow)
{
    if (GroupBoxPopupLangText == nullptr || GroupBoxPopupLangText->isHidden() || mainWindow == nullptr)
        return;
    const int w = mainWindow->width();
    const int h = mainWindow->height();
    fScale = w < BoxWidth ? double(w) / BoxWidth : 1.0;
    // A narrow window keeps a little of the dimmed window on both sides.
    const int boxWidth = std::min(int(BoxWidth * fScale), w - 2 * NarrowSideGap);
    // The box keeps the popups' margin to the window's edges.
    const int available = int((h - MarginsHeight) / fScale) - BoxChrome;
    const int layoutHeight = LayoutPopUpLangText->height();
    const int listHeight = std::max(0, std::min(layoutHeight, available));
    GroupBoxPopupLangText->setFixedSize(boxWidth, int((listHeight + BoxChrome) * fScale));
    const int margin = int(ButtonSideMargin * fScale);
    const int innerWidth = boxWidth - 2;
    LayoutPopUpLangText->setFixedWidth(innerWidth);
    for (QPushButton* button : LayoutPopUpLangText->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        button->setGeometry(margin, button->y(), std::max(0, innerWidth - 2 * margin), ButtonHeight);
}

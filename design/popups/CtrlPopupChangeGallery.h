#pragma once
// The common body of the mobile design popups that show one gallery
// (cliparts, frame templates, photo-book backgrounds): a group box on the
// popup's own background panel, a vertical scroll box in it and the gallery
// in the scroll box. Everything is built at each opening and freed at each
// closing, so a popup opens as new every time. The popup holds no product
// state: it hands every call of its gallery to the design step that opened
// it, which it keeps alive while it is open.

#include "shell/controllers/CtrlPopupHard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

class TCtrlPopupChangeGallery : public TCtrlPopupHard {
    Q_OBJECT
public:
    static constexpr int kPreferredWidth = 900;
    static constexpr int kPreferredHeight = 300;

    // name: the stem of the parts' names ("ChangeClipart" gives
    // "GroupBoxPopUpChangeClipart", "LayoutPopUpChangeClipart" and
    // "VertScrollBoxPresentationLayoutListChangeClipart").
    TCtrlPopupChangeGallery(IMainFrame* mainFrame, QWidget* hostPanel, const QString& name,
                            std::shared_ptr<void> keepAlive);
    ~TCtrlPopupChangeGallery() override;

    void OnOpen(IMainFrame* mainFrame) override;
    void OnClose() override;

    QGroupBox* GroupBox() const { return fGroupBox; }
    QScrollArea* ScrollBox() const { return fScrollBox; }

protected:
    // The group box's title.
    virtual QString title() const = 0;
    // The content keeps its own margins under the title.
    QWidget* getGroupBoxContainer() override { return nullptr; }
    // Lays out what stands above the gallery (the background popup's line
    // and button) in the content layout; nothing by default.
    virtual void buildHeader(QVBoxLayout* content) {}
    // Makes the gallery with the popup as its notifier.
    virtual QWidget* createGallery() = 0;
    virtual void freeControls() {}
    // Queues the popup's close on the GUI queue, after what is queued already.
    void closeQueued();
    // The background popups' line: "Apply to all pages" (unchecked) above
    // "Choose a photo as background", one under the other because side by
    // side a phone's width cut the button's text. onPhoto runs guarded.
    QWidget* buildBackgroundAllLine(const QString& lineName, QPointer<QCheckBox>& box, QPointer<QPushButton>& button,
                                    const char* clickName, std::function<void()> onPhoto);

    QString fName;
    std::shared_ptr<void> fKeepAlive;
    QPointer<QGroupBox> fGroupBox;
    QPointer<QWidget> fContent;
    QPointer<QScrollArea> fScrollBox;
    QPointer<QWidget> fGallery;
};

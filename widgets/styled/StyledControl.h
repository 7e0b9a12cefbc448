#pragma once
// Our small styled-control layer: a control whose look is named by its style
// lookup (the "styleLookup" dynamic property the application style sheet
// selects on), whose named parts ("title", "content", "titlebar"...) are built
// by the style's builder and found by name, and whose triggers ("IsSelected",
// "IsCurrent", "IsExpanded") are dynamic properties the style sheet reacts to.
//
// Styles are registered by name (TStyleRegistry); a control with an unknown
// style has no parts. Main thread only.

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QMargins>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

// Builds the parts of a style into root (a widget filling the control).
using TStyleBuilder = std::function<void(QWidget* root)>;

class TStyleRegistry {
public:
    static void Register(const QString& styleLookup, TStyleBuilder builder);
    static bool IsRegistered(const QString& styleLookup);
    // Builds the parts of the style into root; false for an unknown style.
    static bool Build(const QString& styleLookup, QWidget* root);
    // The style sheet that goes with the built-in list styles.
    static QString ListStyleSheet();
    // The parts of a list's folder: the separator "linesep", the "header" of
    // headerHeight with the "title" and "titleqty" in its "clickzone" and the
    // hidden "btnSelectAll" / "btnSelectNone" beside it, then the "content"
    // its pictures lie in; sideMargin keeps them off the list's edges.
    static void BuildFolder(QWidget* root, int headerHeight, bool expanded, int sideMargin = 0);
};

// A part that lets its owner paint into it (the picture of an item).
class TStyledPaintPart : public QWidget {
    Q_OBJECT
public:
    using TPaintHandler = std::function<void(QPainter& painter, const QRectF& rect)>;
    explicit TStyledPaintPart(QWidget* parent = nullptr);
    void SetPaintHandler(TPaintHandler handler);
    bool HasPaintHandler() const { return bool(fHandler); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPaintHandler fHandler;
};

class TStyledControl : public QWidget {
    Q_OBJECT
public:
    explicit TStyledControl(QWidget* parent = nullptr);
    ~TStyledControl() override;

    QString StyleLookup() const { return fStyleLookup; }
    // Frees the parts of the old style and builds those of the new one.
    void SetStyleLookup(const QString& styleLookup);
    // A part of the applied style by name; nullptr when the style has none.
    template <class T>
    T* findPart(const QString& name) const
    {
        return fStyleRoot ? fStyleRoot->findChild<T*>(name) : nullptr;
    }
    // Sets a trigger and lets the style sheet react to it.
    void SetTrigger(const char* name, bool value);
    bool Trigger(const char* name) const;
    // The parts' geometry laid out for the control's size (at least 200 x 200
    // while it has no size of its own), so that margins can be measured
    // before the control is shown.
    void LayoutParts();
    // Margins of part inside this control: left, top, right, bottom distances.
    QMarginsF MarginsOf(const QWidget* part);

protected:
    virtual void ApplyStyle() {}
    virtual void FreeStyle() {}
    void resizeEvent(QResizeEvent* event) override;

private:
    void repolish();

    QString fStyleLookup;
    QPointer<QWidget> fStyleRoot;
    QHash<QByteArray, bool> fTriggers;
};

#pragma once
// Direct printing of an order's prints made on the shop's own printers (kiosk
// use): every such print is rendered at the page size of the printer its
// format names, saved into a folder and printed in as many copies as
// ordered. Each print's file gets a name of its own in the folder: two
// pictures of one name, or one picture in two formats, never replace one
// another.

#include <QString>

class IDirectPrinter;
class IMainFrame;
class TPrintOrder;

class TDirectPrint {
public:
    TDirectPrint(IMainFrame* main, TPrintOrder& order, IDirectPrinter& printer);

    // Makes the printer of that exact title (letter case counts) the active
    // one, remembering the one active before; raises "Printer not found (%s)".
    void SetActivePrinter(const QString& title);
    void SendDirectPrint(const QString& PathToSave);

    // A free name in folder for a picture's file-name part (cleaned; "-2",
    // "-3"... before the extension while taken).
    static QString UniqueFilePath(const QString& folder, const QString& pictureId);

private:
    void restorePrinter();

    IMainFrame* fMain;
    TPrintOrder& fOrder;
    IDirectPrinter& fPrinter;
    QString fPreviousPrinter;
};

#pragma once
// What a sending has done so far, kept in the order (TPrintOrder's
// SendProgress, stored with its backup): for each sub-order the record the
// shop answered at its registration and the last stage reached after it,
// and for each upload file its name and what it showed. A send interrupted
// anywhere (a crash, a kill, the network) starts again from there: nothing
// is registered twice, and files the shop holds whole keep their names so
// that the size check skips them.
//
// Threads: the sending's worker only, while the order is not changed
// elsewhere (the screen is locked during a send).

#include <QJsonObject>
#include <QString>

class Commande2;
class IMainFrame;
class TImageWithEffects;
class TPrintOrder;
class TProduct;

class TSendProgress {
public:
    // The steps of one sub-order after its registration, in order.
    enum TStage { Registered = 1, FolderRenamed = 2, Validated = 3, OrderFileSent = 4, Paid = 5 };

    explicit TSendProgress(TPrintOrder& order);

    // The key of a product's sub-order ("P0" lab prints, "P1" shop prints,
    // "T<n>" n-th template product, "A<n>" n-th photo book); empty for a
    // product the order does not hold.
    QString SubOrderKey(TProduct* product) const;

    // Gives each product registered in an earlier run its posted record
    // back (number and id) and the order its main record, when the order
    // lost them with a restart. Products already holding theirs keep them.
    void RestoreRegistrations();
    // Stores the record product's registration answered and marks the stage.
    void KeepRegistration(TProduct* product, bool mainOrder);
    void Reached(TProduct* product, TStage stage);
    int Stage(TProduct* product) const;
    // Forgets product's sub-order (its registration failed and was reset).
    void Forget(TProduct* product);

    // Upload files: the name and content key kept for an item, and the
    // restore of both onto the item before it is produced again.
    void KeepFile(const QString& itemKey, TImageWithEffects* item);
    void RestoreFile(IMainFrame* main, const QString& itemKey, TImageWithEffects* item) const;

private:
    QJsonObject load() const;
    void save(const QJsonObject& state);

    TPrintOrder& fOrder;
};

/*
 * Keeps what a send has already achieved as one JSON text inside the order, so a later send can
 * pick up from there. The text has two parts: the registered sub-orders with their stage, and the
 * rendered files by item key. Each change loads the whole text, alters a copy and saves it all
 * back. Nothing here locks, so callers must not let two changes overlap, or the later save drops
 * the earlier one.
 */
#include "checkout/sending/SendProgress.h"

#include "interfaces/records/Commande2.h"
#include "order/core/PrintOrder.h"
#include "order/images/ImageWithEffects.h"
#include "order/products/AlbumProduct.h"
#include "order/products/TemplateProduct.h"
#include "order/products/TirageProduct.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
const QString KeySubOrders = QStringLiteral("subOrders");
const QString KeyFiles = QStringLiteral("files");
} // namespace

TSendProgress::TSendProgress(TPrintOrder& order) : fOrder(order) {}

// No text, or text that is not a JSON object, gives an empty object, which the readers take as
// "nothing kept".
QJsonObject TSendProgress::load() const
{
    const QString text = fOrder.SendProgress();
    if (text.isEmpty())
        return {};
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

void TSendProgress::save(const QJsonObject& state)
{
    fOrder.SetSendProgress(QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact)));
}

// Prints share one key per kind, P0 for the lab and P1 for direct prints. Templates and books are
// named by position: the third template is T2, the first book A0. Kept entries therefore fit only
// while those lists keep their order. A product outside its list gives an empty key.
QString TSendProgress::SubOrderKey(TProduct* product) const
{
    if (auto* prints = qobject_cast<TTirageProduct*>(product))
        return prints->IsDirectPrint() ? QStringLiteral("P1") : QStringLiteral("P0");
    if (auto* tpl = qobject_cast<TTemplateProduct*>(product)) {
        const int index = fOrder.TemplatesProducts().IndexOf(tpl);
        return index < 0 ? QString() : QStringLiteral("T") + QString::number(index);
    }
    if (auto* book = qobject_cast<TAlbumProduct*>(product)) {
        const int index = fOrder.AlbumsProducts().IndexOf(book);
        return index < 0 ? QString() : QStringLiteral("A") + QString::number(index);
    }
    return {};
}

void TSendProgress::RestoreRegistrations()
{
    const QJsonObject subOrders = load()[KeySubOrders].toObject();
    if (subOrders.isEmpty())
        return;
    // A product that already has a sent lab order keeps it; the kept entry only fills a gap.
    auto restore = [&](TProduct* product) {
        const QJsonObject sub = subOrders[SubOrderKey(product)].toObject();
        if (sub.isEmpty() || product->SentLabOrder() != nullptr)
            return;
        auto record = std::make_unique<Commande2>();
        record->SetId(sub[QStringLiteral("id")].toInt());
        record->SetNumero(sub[QStringLiteral("numero")].toString());
        record->SetCmdMainId(sub[QStringLiteral("mainId")].toInt());
        // The raw pointer is taken before the move, as record is null afterwards while the product
        // holds the object.
        Commande2* kept = record.get();
        product->SetLabOrderSent(std::move(record));
        if (sub[QStringLiteral("main")].toBool())
            fOrder.SetFirstSentLabOrder(kept);
    };
    // Lab prints and shop prints are one sub-order each: their first product
    // carries it, as the sending looks it up.
    if (TTirageProduct* lab = fOrder.GetFirstLabPrintProduct())
        restore(lab);
    if (TTirageProduct* direct = fOrder.GetFirstDirectPrintProduct())
        restore(direct);
    for (TTemplateProduct* tpl : fOrder.TemplatesProducts())
        restore(tpl);
    for (TAlbumProduct* book : fOrder.AlbumsProducts())
        restore(book);
}

// Writes a whole new entry, so calling it again for the same sub-order puts its stage back to
// Registered. Without a sent lab order there is nothing to keep.
void TSendProgress::KeepRegistration(TProduct* product, bool mainOrder)
{
    Commande2* sent = product->SentLabOrder();
    if (sent == nullptr)
        return;
    QJsonObject state = load();
    QJsonObject subOrders = state[KeySubOrders].toObject();
    QJsonObject sub;
    sub[QStringLiteral("id")] = sent->Id();
    sub[QStringLiteral("numero")] = sent->Numero();
    sub[QStringLiteral("mainId")] = sent->CmdMainId();
    sub[QStringLiteral("main")] = mainOrder;
    // Stored as a number: renumbering TStage would change the meaning of progress already kept in
    // an order.
    sub[QStringLiteral("stage")] = int(Registered);
    subOrders[SubOrderKey(product)] = sub;
    // toObject gave copies, so the changed part has to be put back into its parent before saving.
    state[KeySubOrders] = subOrders;
    save(state);
}

// Updates an entry made by KeepRegistration and ignores a product without one. The stage is stored
// as given, with no check that it moves forward.
void TSendProgress::Reached(TProduct* product, TStage stage)
{
    QJsonObject state = load();
    QJsonObject subOrders = state[KeySubOrders].toObject();
    const QString key = SubOrderKey(product);
    QJsonObject sub = subOrders[key].toObject();
    if (sub.isEmpty())
        return;
    sub[QStringLiteral("stage")] = int(stage);
    subOrders[key] = sub;
    state[KeySubOrders] = subOrders;
    save(state);
}

// A sub-order that was never kept yields 0, since each missing level reads as empty.
int TSendProgress::Stage(TProduct* product) const
{
    return load()[KeySubOrders].toObject()[SubOrderKey(product)].toObject()[QStringLiteral("stage")].toInt();
}

// Removes the sub-order's entry only; the rendered files stay kept.
void TSendProgress::Forget(TProduct* product)
{
    QJsonObject state = load();
    QJsonObject subOrders = state[KeySubOrders].toObject();
    subOrders.remove(SubOrderKey(product));
    state[KeySubOrders] = subOrders;
    save(state);
}

// An item without a TransfoKey is skipped. The pair is stored as name, then key, the order
// RestoreFile reads.
void TSendProgress::KeepFile(const QString& itemKey, TImageWithEffects* item)
{
    if (item == nullptr || item->TransfoKey().isEmpty())
        return;
    QJsonObject state = load();
    QJsonObject files = state[KeyFiles].toObject();
    files[itemKey] = QJsonArray{item->FTPFilename(), item->TransfoKey()};
    state[KeyFiles] = files;
    save(state);
}

// An item that already has a key is left alone, so a fresh rendering is not replaced by a kept
// one. An unknown item key gives an empty array, which the size test rejects.
void TSendProgress::RestoreFile(IMainFrame* main, const QString& itemKey, TImageWithEffects* item) const
{
    if (item == nullptr || !item->TransfoKey().isEmpty())
        return;
    const QJsonArray kept = load()[KeyFiles].toObject()[itemKey].toArray();
    if (kept.size() == 2)
        item->TransfoRestore(main, kept[0].toString(), kept[1].toString());
}

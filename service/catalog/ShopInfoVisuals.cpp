// The thumbnail and decoration lists kept in step with the shop: a picture
// whose checksum changed, or that the shop no longer lists, loses its cached
// file and comes again at its next use.
#include "service/catalog/ShopInfo.h"

#include "foundation/core/AppException.h"
#include "foundation/lang/LangTexts.h"
#include "foundation/files/FileTools.h"
#include "foundation/trace/Trace.h"
#include "interfaces/main/MainFrame.h"
#include "interfaces/records/KeyValueOfstringstring.h"
#include "interfaces/records/TemplateCalendrierImage2.h"
#include "interfaces/records/Vignette2.h"
#include "interfaces/service/VXTLabService.h"
#include "service/catalog/ShopCacheFile.h"
#include "service/catalog/ShopProdBookInfo.h"
#include "service/catalog/ShopProdTplInfo.h"
#include "service/catalog/VisualsInfos.h"
#include "service/tasks/ThreadTaskQueueWithoutThread.h"

#include <QHash>

namespace {

// Picture key -> checksum, in the order the keys were first met.
template <class K>
struct TWanted {
    QList<K> keys;
    QHash<K, QString> md5;
    void add(const K& key, const QString& checksum)
    {
        // The first checksum wins: key 7 added with "a" and later with "b" keeps "a" and is listed
        // once. Both members thus hold the same keys, and keys.size() counts distinct pictures.
        if (md5.contains(key))
            return;
        keys.append(key);
        md5.insert(key, checksum);
    }
};

void addVignette(TWanted<int>& wanted, const Vignette2* picture)
{
    // A null picture, or an id of 0 or below, counts as no picture and adds nothing.
    if (picture && picture->VignetteId() > 0)
        wanted.add(picture->VignetteId(), picture->MD5());
}

void deletePicture(const QString& path)
{
    shopcache::deleteShopFile(QStringLiteral("UpdatePictures"), path);
}

// The update of a list against what the shop wants; List is a thumbnail or
// decoration list, K its key type.
template <class List, class Item, class K>
void updatePictures(IMainFrame* main, List& list, const TWanted<K>& wanted, const TShopInfo::TPictureProgress& progress,
                    const TLangText& text)
{
    QHash<K, Item*> byKey;
    // If the list holds an id twice, the first item stands for it.
    for (Item* item : list.Items())
        if (!byKey.contains(item->Id()))
            byKey.insert(item->Id(), item);
    // With equal counts, finding each distinct wanted key with its checksum proves that no item is
    // extra or doubled: keys 3 and 8 against items 3, 8 and 9 fail at once, 3 against 2. An
    // unchanged list returns without a progress call.
    bool same = list.Items().size() == wanted.keys.size();
    for (const K& key : wanted.keys) {
        if (!same)
            break;
        Item* item = byKey.value(key);
        same = item && item->Md5() == wanted.md5.value(key);
    }
    if (same)
        return;

    // Clean-up: what the shop no longer lists.
    for (Item* item : list.Items()) {
        if (wanted.md5.contains(item->Id()))
            continue;
        // A refused file name does not stop the clean-up: the error is traced and the entry still
        // leaves the list.
        try {
            deletePicture(item->GetFilepath(main));
        } catch (const EUnsafePath& e) {
            errorTrace(QStringLiteral("Shop pictures: name refused"), &e);
        }
        // The id is read before the item leaves the list, and the map must not keep a pointer to a
        // removed item.
        byKey.remove(item->Id());
        list.Remove(item);
        list.SetDirty();
    }
    const int total = int(wanted.keys.size());
    int done = 0;
    if (progress)
        progress(done, total, text);
    for (const K& key : wanted.keys) {
        TThreadTaskQueueWithoutThread::CheckCancel();
        // Counted before the checksum test, so unchanged pictures advance it too: 3 wanted
        // pictures give 0, 1, 2, 3 of 3.
        if (progress)
            progress(++done, total, text);
        const QString checksum = wanted.md5.value(key);
        Item* item = byKey.value(key);
        if (item && item->Md5() == checksum)
            continue;
        if (!item) {
            item = new Item(key, checksum);
            list.Add(item);
            byKey.insert(key, item);
        } else {
            item->SetMd5(checksum);
        }
        list.SetDirty();
        // Done for new entries as well, in case an older file lies under the same name.
        deletePicture(item->GetFilepath(main));
    }
}

} // namespace

// The wanted pictures come from the template and book parts, which must be in place before the
// call: pictures of a part that is null are not wanted, and their entries are cleaned out.
void TShopInfo::loadVisualsDatas(IMainFrame* main, const TPictureProgress& progress)
{
    TWanted<int> wanted;
    if (fProdTpl) {
        for (QDRtemplateTervalo2* tpl : *fProdTpl->TemplatesTervaloList()) {
            if (tpl->RectoSDid() > 0)
                wanted.add(tpl->RectoSDid(), tpl->RectoSDmd5());
            if (tpl->VersoSDid() > 0)
                wanted.add(tpl->VersoSDid(), tpl->VersoSDmd5());
        }
        for (TemplateCalendrier2* grid : *fProdTpl->CalendarList()) {
            for (TemplateCalendrierImage2* month : grid->Images())
                addVignette(wanted, month->PictIdSD());
            addVignette(wanted, grid->VisuelImage());
        }
    }
    if (fProdBook) {
        // A background found under several page sizes is wanted once, as add drops repeated ids.
        for (TAlbumSize* size : *fProdBook->AlbumSizeList())
            for (FondAlbum2* background : size->AlbumBackgroundList())
                addVignette(wanted, background->Image());
        for (Couverture2* cover : *fProdBook->AlbumCoverList())
            addVignette(wanted, cover->Image());
        for (CouleurMatiere2* colour : *fProdBook->MaterColorList())
            addVignette(wanted, colour->Image());
    }
    std::unique_ptr<TVisualsInfosList> list = TVisualsInfosList::LoadFromXmlFile(main);
    // Without a stored list, each wanted picture is taken as new.
    if (!list)
        list = std::make_unique<TVisualsInfosList>();
    try {
        updatePictures<TVisualsInfosList, TVisualsInfos>(main, *list, wanted, progress, ltxtUpdatingVisualsImages);
    } catch (...) {
        // A cancel or an error part-way still stores the changes made so far; the exception then
        // goes on to the caller.
        list->SaveToXmlFile(main);
        throw;
    }
    list->SaveToXmlFile(main);
}

void TShopInfo::loadScrapDatas(IMainFrame* main, const TPictureProgress& progress)
{
    TWanted<QString> wanted;
    TRecordList<KeyValueOfstringstring> pairs =
        main->GetWebSvcVXT()->GetVignettesDecoMD5(main->GetWebSvcAsker(), QStringList());
    for (KeyValueOfstringstring* pair : pairs) {
        // The name becomes a file name: it must be one plain name.
        if (!TFileTools::IsSafeName(pair->Key())) {
            errorTrace(QStringLiteral("TShopInfo.loadScrapDatas: decoration name refused: ") + pair->Key());
            continue;
        }
        wanted.add(pair->Key(), pair->Value());
    }
    std::unique_ptr<TScrapInfosList> list = TScrapInfosList::LoadFromXmlFile(main);
    if (!list)
        list = std::make_unique<TScrapInfosList>();
    try {
        updatePictures<TScrapInfosList, TScrapInfos>(main, *list, wanted, progress, ltxtUpdatingDecoratingImages);
        // The frames are asked for even when no picture changed. A failure here is traced and
        // leaves the picture update standing, while a cancel goes to the outer handler, which
        // saves the list and passes it on.
        try {
            list->SetFrames(main->GetWebSvcVXT()->GetScrapFrames(main->GetWebSvcAsker()).Take());
            // updatePictures may have returned without marking the list, so the new frames mark it
            // themselves.
            list->SetDirty();
        } catch (const ECancel&) {
            throw;
        } catch (const std::exception& e) {
            debugTrace(QStringLiteral("WebSvc ScrapFrames not supported"), &e);
        }
    } catch (...) {
        list->SaveToXmlFile(main);
        throw;
    }
    list->SaveToXmlFile(main);
}

#pragma once
// The shop pictures cached one file per picture: product thumbnails
// ("visuals", by id) and decoration pictures ("scrap", by file name), each
// with the checksum last seen. The background load keeps the lists in step
// with the shop: a picture whose checksum changed or that the shop dropped
// loses its file, so that its next use downloads it again. The decoration
// list also keeps the shop's clipart frames. Both lists are plain XML files
// ("visualsList.xml", "scrapList.xml") beside their pictures.
//
// Threads: refreshed on the "WebSvc Queue" worker only; each refresh reads,
// updates, saves and frees its list.

#include "foundation/serializer/XMLSerializable.h"
#include "interfaces/records/ScrapFrame2.h"

#include <QList>
#include <QString>
#include <memory>

class IMainFrame;
class TXMLSerializer;

class TVisualsInfos : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(int Id READ Id WRITE SetId)
    Q_PROPERTY(QString Md5 READ Md5 WRITE SetMd5)
public:
    Q_INVOKABLE explicit TVisualsInfos(QObject* parent = nullptr);
    TVisualsInfos(int id, const QString& md5);
    int Id() const { return fId; }
    void SetId(int value) { fId = value; }
    QString Md5() const { return fMd5; }
    void SetMd5(const QString& value) { fMd5 = value; }
    // The thumbnail's file.
    QString GetFilepath(IMainFrame* main) const;

private:
    int fId = 0;
    QString fMd5;
};

class TScrapInfos : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QString Id READ Id WRITE SetId)
    Q_PROPERTY(QString Md5 READ Md5 WRITE SetMd5)
public:
    Q_INVOKABLE explicit TScrapInfos(QObject* parent = nullptr);
    TScrapInfos(const QString& name, const QString& md5);
    QString Id() const { return fId; }
    void SetId(const QString& value) { fId = value; }
    QString Md5() const { return fMd5; }
    void SetMd5(const QString& value) { fMd5 = value; }
    // The decoration's file; raises when the name is no plain file name.
    QString GetFilepath(IMainFrame* main) const;

private:
    QString fId;
    QString fMd5;
};

class TVisualsInfosList : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QList<TVisualsInfos*> Items READ Items WRITE SetItems)
public:
    Q_INVOKABLE explicit TVisualsInfosList(QObject* parent = nullptr);
    ~TVisualsInfosList() override;

    QList<TVisualsInfos*> Items() const { return fLst; }
    void SetItems(const QList<TVisualsInfos*>& value);
    TVisualsInfos* findById(int id) const;
    // "Visuals infos not found" when absent.
    TVisualsInfos* byId(int id) const;
    void Add(TVisualsInfos* item);
    void Remove(TVisualsInfos* item);

    static QString XmlPath(IMainFrame* main);
    // Nothing when the file does not exist; raises when it cannot be read
    // or parsed; a document that is no list gives nothing (FATAL trace).
    static std::unique_ptr<TVisualsInfosList> LoadFromXmlFile(IMainFrame* main);
    void SaveToXmlFile(IMainFrame* main);
    void SetDirty() { fDirty = true; }
    bool Dirty() const { return fDirty; }

private:
    QList<TVisualsInfos*> fLst;
    bool fDirty = true;
};

class TScrapInfosList : public TXMLSerializable {
    Q_OBJECT
    Q_PROPERTY(QList<TScrapInfos*> Items READ Items WRITE SetItems)
    Q_PROPERTY(QList<ScrapFrame2*> Frames READ Frames WRITE SetFrames)
public:
    Q_INVOKABLE explicit TScrapInfosList(QObject* parent = nullptr);
    ~TScrapInfosList() override;

    QList<TScrapInfos*> Items() const { return fLst; }
    void SetItems(const QList<TScrapInfos*>& value);
    QList<ScrapFrame2*> Frames() const { return fLstFrames; }
    void SetFrames(const QList<ScrapFrame2*>& value);
    // Exact, case-sensitive comparison of the names.
    TScrapInfos* findById(const QString& name) const;
    // "Scrap infos not found" when absent.
    TScrapInfos* byId(const QString& name) const;
    void Add(TScrapInfos* item);
    void Remove(TScrapInfos* item);

    static QString XmlPath(IMainFrame* main);
    static std::unique_ptr<TScrapInfosList> LoadFromXmlFile(IMainFrame* main);
    void SaveToXmlFile(IMainFrame* main);
    void SetDirty() { fDirty = true; }
    bool Dirty() const { return fDirty; }

private:
    QList<TScrapInfos*> fLst;
    QList<ScrapFrame2*> fLstFrames;
    bool fDirty = true;
};

// Registers the list items' classes under their own names.
void VisualsInfosClassRegister(TXMLSerializer& serializer);

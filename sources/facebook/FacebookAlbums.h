#pragma once
// The logged-in user's albums on the social network, read through the Graph
// client: the album list ("me/albums", at most 11 pages), each album's photos
// ("<album id>/photos", at most 101 pages) and for each photo the picture
// files in the sizes the network offers. Every object holds the client, so
// the client (and its token) lives as long as any part of the model.
//
// Threads: the model has no lock of its own; the social-network folders
// call it under theirs.

#include "sources/facebook/FacebookGraph.h"

#include <QDateTime>
#include <QSize>

#include <map>
#include <memory>
#include <vector>

class TFacebookAlbums;
class TFacebookPhoto;

class TFacebookGraphPhoto : public TFacebookGraph {
public:
    using TFacebookGraph::TFacebookGraph;
    // A loaded album list on this client (raises the Graph's failures).
    std::shared_ptr<TFacebookAlbums> CreateAlbums();
};
using TFacebookGraphPhotoPtr = std::shared_ptr<TFacebookGraphPhoto>;

class TFacebookPhotoFile {
public:
    TFacebookPhotoFile(TFacebookGraphPhotoPtr graph, const QString& photoId, int width, int height,
                       const QString& source);
    int width() const { return fWidth; }
    int height() const { return fHeight; }
    QSize Size() const { return {fWidth, fHeight}; }
    QString Source() const { return fSource; }
    QString SourceWithoutHttpArg() const;
    QString SourceExt() const;
    void DownloadTo(const QString& fpath);

private:
    TFacebookGraphPhotoPtr fGraph;
    int fWidth;
    int fHeight;
    QString fSource;
    QString fPhid;
};
using TFacebookPhotoFilePtr = std::shared_ptr<TFacebookPhotoFile>;

class TFacebookPhoto {
public:
    TFacebookPhoto(TFacebookGraphPhotoPtr graph, const QJsonObject& item);
    QString Name() const { return fName.isEmpty() ? fId : fName; }
    QString Id() const { return fId; }
    QDateTime Date() const { return fDt; }
    QString SourceWithoutHttpArg() const;
    QString SourceExt() const;
    // The file closest to that size (a side under 256 counts as 256, a
    // negative side as the largest); a tie goes to the later file.
    TFacebookPhotoFilePtr FileWithSize(int width, int height) const;
    TFacebookPhotoFilePtr FileWithSizeMax() const { return FileWithSize(-1, -1); }
    QSize SizeMax() const { return FileWithSizeMax()->Size(); }
    const std::vector<TFacebookPhotoFilePtr>& Children() const { return fChild; }

private:
    QString fName;
    QString fId;
    QString fSource;
    QDateTime fDt;
    TFacebookGraphPhotoPtr fGraph;
    std::vector<TFacebookPhotoFilePtr> fChild;
};
using TFacebookPhotoPtr = std::shared_ptr<TFacebookPhoto>;

class TFacebookAlbum {
public:
    static constexpr int MaxPages = 101;

    TFacebookAlbum(TFacebookGraphPhotoPtr graph, const QString& id, const QString& name);
    QString Name() const { return fName.isEmpty() ? fId : fName; }
    QString Id() const { return fId; }
    void Load();
    bool Loaded() const { return fBLoaded; }
    TFacebookPhotoPtr RetrievePhotoFromFileId(const QString& fileId);
    TFacebookPhotoPtr RetrievePhotoFromFileIndice(int idx);
    const std::vector<TFacebookPhotoPtr>& Children() const { return fChildLst; }

private:
    bool fBLoaded = false;
    QString fName;
    QString fId;
    TFacebookGraphPhotoPtr fGraph;
    std::map<QString, TFacebookPhotoPtr> fChild;
    std::vector<TFacebookPhotoPtr> fChildLst;
};
using TFacebookAlbumPtr = std::shared_ptr<TFacebookAlbum>;

class TFacebookAlbums {
public:
    static constexpr int MaxPages = 11;

    explicit TFacebookAlbums(TFacebookGraphPhotoPtr graph) : fGraph(std::move(graph)) {}
    void Load();
    bool Loaded() const { return fBLoaded; }
    // The albums in the network's order.
    const std::vector<TFacebookAlbumPtr>& Children() const { return fChild; }
    TFacebookAlbumPtr AlbumById(const QString& id) const;
    TFacebookPhotoPtr RetrievePhotoFromFileId(const QString& fileId);
    // "12345-2.jpg" and "12345.jpg" both name the photo 12345.
    TFacebookPhotoPtr RetrievePhotoFromFilePath(const QString& filePath);
    static QString PhotoIdOfFilePath(const QString& filePath);
    const TFacebookGraphPhotoPtr& Graph() const { return fGraph; }

private:
    bool fBLoaded = false;
    TFacebookGraphPhotoPtr fGraph;
    std::vector<TFacebookAlbumPtr> fChild;
};
using TFacebookAlbumsPtr = std::shared_ptr<TFacebookAlbums>;

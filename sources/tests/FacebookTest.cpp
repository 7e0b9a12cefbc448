// The social-network client, its albums and its folders: request addresses,
// dates and the result-page reading on their own; the login, the albums
// across pages, the downloads, the errors and the secrets against the demo
// shop's stand-in over HTTPS.

#include "service/tests/NetHttpDemoShop.h"
#include "RootTestSupport.h"

#include "foundation/exif/ExifWriter.h"
#include "foundation/exif/SimplifiedExifData.h"
#include "foundation/settings/Config.h"
#include "foundation/tests/MemoryCredentialStore.h"
#include "foundation/trace/LogFile.h"
#include "sources/facebook/KDfsFacebook.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

// Settings on a file of their own, as the application keeps them.
std::unique_ptr<TConfig> settingsIn(const QTemporaryDir& dir)
{
    // All folders lie under the caller's temporary directory. A second call with the same
    // directory opens the same settings file, which is how a test plays a later run.
    TConfigFolders folders{dir.filePath("data"), dir.filePath("cache"), dir.filePath("cache/tmp")};
    QDir().mkpath(folders.persist);
    auto config = std::make_unique<TConfig>(folders.persist + "/Quindra.kdcfg", folders,
                                            std::make_shared<TMemoryCredentialStore>());
    config->Create();
    return config;
}

TFacebookHosts hostsOf(const TDemoShopProcess& shop)
{
    TFacebookHosts hosts = TFacebookHosts::ForBase(shop.BaseUrl());
    hosts.caFile = shop.CaFile();
    return hosts;
}

// Records the three login events.
struct TEvents {
    int ready = 0;
    int cancel = 0;
    int error = 0;
    QString code, reason, message;

    // The handlers keep a pointer to this object, so it must outlive every event that the graph
    // can still raise.
    void attach(TFacebookGraph& graph)
    {
        graph.SetLoginReady([this](TFacebookGraph&) { ++ready; });
        graph.SetLoginCancel([this](TFacebookGraph&) { ++cancel; });
        graph.SetLoginError([this](TFacebookGraph&, const std::exception*, const QString& c, const QString& r,
                                   const QString& m) {
            // The strings are overwritten at each error, so they describe the last one, while the
            // counter tells how many came.
            ++error;
            code = c;
            reason = r;
            message = m;
        });
    }
};

} // namespace

TEST(FacebookGraph, RequestAddressesEncodeEveryValue)
{
    // The ampersand in the token would start a new parameter if it were sent raw; it has to arrive
    // as %26.
    TFacebookGraph graph(TFacebookHosts::ForBase(QStringLiteral("https://fb.example/")), QStringLiteral("t&k"));
    TFacebookDico args;
    args.Add(QStringLiteral("q"), QStringLiteral("a b"));
    // A relative path gets the base, the version and the token. A full address is kept as it
    // stands and gets no token, so the token does not travel to the hosts that serve the photos.
    // An address that already has a query goes on with an ampersand, not with a second question
    // mark.
    const struct {
        QString url;
        const TFacebookDico* args;
        QString expected;
    } cases[] = {
        {"me", nullptr, "https://fb.example/graph/v2.7/me?access_token=t%26k"},
        {"me/albums", &args, "https://fb.example/graph/v2.7/me/albums?q=a%20b&access_token=t%26k"},
        {"https://cdn.example/p.jpg", &args, "https://cdn.example/p.jpg?q=a%20b"},
        {"https://cdn.example/p.jpg?v=1", &args, "https://cdn.example/p.jpg?v=1&q=a%20b"},
        {"https://cdn.example/p.jpg", nullptr, "https://cdn.example/p.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(graph.RequestUrl(c.url, c.args), c.expected) << c.url.toStdString();

    // The state is 128 random bits in hex, the same for the client's life.
    const QString state = graph.FacebookState();
    // Each hex digit holds four bits: 128 / 4 = 32 characters.
    EXPECT_EQ(state.size(), 32);
    EXPECT_EQ(state, graph.FacebookState());
    // Another client draws another state, so the answer to one login cannot pass for the answer to
    // another.
    EXPECT_NE(state, TFacebookGraph(TFacebookHosts()).FacebookState());
    const QString login = graph.WebBrowserLoginUrl("id 1", "secret", "https://shop.example/facebook.aspx?a=1&b=2",
                                                   "user_photos");
    // The redirect address has a query of its own. Unencoded, its "b=2" would be read as a
    // parameter of the dialog.
    EXPECT_EQ(login, "https://fb.example/dialog/oauth/?client_id=id%201&redirect_uri=https%3A%2F%2Fshop.example%2F"
                     "facebook.aspx%3Fa%3D1%26b%3D2&state=" + state +
                         "&scope=user_photos&response_type=code&display=popup");
    // The secret is handed to the call, yet it must not appear in an address that a browser opens.
    EXPECT_FALSE(login.contains("secret"));
    // Plain http is refused for the dialog and the Graph, also on this computer.
    for (const char* base : {"http://fb.example/", "http://127.0.0.1:8080/"}) {
        // Building the client on such hosts succeeds; the refusal comes when it is used. That is
        // why the dialog and a Graph request are both tried.
        TFacebookGraph plain(TFacebookHosts::ForBase(QString::fromLatin1(base)), QStringLiteral("tok"));
        EXPECT_THROW(plain.WebBrowserLoginUrl("1", "", "https://shop.example/facebook.aspx", "user_photos"), EFacebook)
            << base;
        EXPECT_THROW(plain.GetObject("me"), EFacebook) << base;
    }
}

TEST(FacebookGraph, DatesAreUniversalTime)
{
    const QDate day(2016, 8, 1);
    // Two hours ahead of universal time, so 10:20:30 becomes 08:20:30.
    EXPECT_EQ(TFacebookGraph::facebookDateParse("2016-08-01T10:20:30+0200"),
              QDateTime(day, QTime(8, 20, 30), Qt::UTC));
    // The sign covers the minutes as well: 10:20:30 plus 1 h 30 min is 11:50:30. If it covered
    // only the hours, the result would be 10:50:30.
    EXPECT_EQ(TFacebookGraph::facebookDateParse("2016-08-01T10:20:30-0130"),
              QDateTime(day, QTime(11, 50, 30), Qt::UTC));
    // In turn: a digit too many in the offset, a star where the sign belongs, and a thirteenth
    // month.
    for (const char* bad : {"2016-08-01T10:20:30+02000", "2016-08-01T10:20:30*0200", "2016-13-01T10:20:30+0200"})
        EXPECT_THROW(TFacebookGraph::facebookDateParse(bad), EappBase) << bad;
}

TEST(FacebookGraph, AddressesAndVersionAreSettingsWithTheNetworksOwnAsDefaults)
{
    // The variable takes precedence over the settings, so one inherited from the shell would hide
    // the defaults checked here.
    qunsetenv(TFacebookHosts::OverrideEnv);
    QTemporaryDir dir;
    {
        // The block ends this config before the same file is opened again, so the values found
        // later come from the file.
        auto config = settingsIn(dir);
        const TFacebookHosts hosts = TFacebookHosts::FromConfig(config.get());
        EXPECT_EQ(hosts.dialogUrl, "https://www.facebook.com/dialog/oauth/");
        EXPECT_EQ(hosts.graphUrl, "https://graph.facebook.com/");
        EXPECT_EQ(hosts.version, "v2.7");
        EXPECT_TRUE(hosts.caFile.isEmpty());
        config->SetFacebookDialogUrl("https://login.example/dialog/");
        config->SetFacebookGraphUrl("https://graph.example/api");
        config->SetFacebookGraphVersion("v9.1");
        config->Save();
    }
    // Read back from the file by a later run.
    auto config = settingsIn(dir);
    TFacebookGraph graph(TFacebookHosts::FromConfig(config.get()), "tok");
    // The address was saved without a closing slash, and the client still sets one before the
    // version.
    EXPECT_EQ(graph.RequestUrl("me", nullptr), "https://graph.example/api/v9.1/me?access_token=tok");
    EXPECT_TRUE(graph.WebBrowserLoginUrl("1", "", "https://shop.example/facebook.aspx", "user_photos")
                    .startsWith("https://login.example/dialog/?client_id=1&"));
    // A setting emptied by hand falls back to the network's own.
    config->SetFacebookGraphVersion(" ");
    // The setting holds a single space, so a blank value counts as emptied too.
    EXPECT_EQ(TFacebookHosts::FromConfig(config.get()).version, "v2.7");

    // The demo shop replaces them for the run, with its test authority.
    qputenv(TFacebookHosts::OverrideEnv, "https://127.0.0.1:4431/");
    qputenv(TFacebookHosts::OverrideCaEnv, "/tmp/demo-ca.pem");
    const TFacebookHosts demo = TFacebookHosts::FromConfig(config.get());
    // The hosts were read while the variables were set. They are removed before the checks, so
    // that later tests in this process do not inherit them.
    qunsetenv(TFacebookHosts::OverrideEnv);
    qunsetenv(TFacebookHosts::OverrideCaEnv);
    // The settings still hold the login.example address, so this also shows that the override wins
    // over a saved value.
    EXPECT_EQ(demo.dialogUrl, "https://127.0.0.1:4431/dialog/oauth/");
    EXPECT_EQ(demo.graphUrl, "https://127.0.0.1:4431/graph/");
    EXPECT_EQ(demo.caFile, "/tmp/demo-ca.pem");
}

TEST(FacebookGraph, ResultPageEndsTheLoginOnlyWithAnOutcome)
{
    // No server is needed: the one answer below that carries a code has a forged state and is
    // refused before the code is exchanged.
    auto graph = std::make_shared<TFacebookGraph>(TFacebookHosts());
    TEvents events;
    events.attach(*graph);
    TWebBrowserFacebookHelper helper(graph, "1", "s", "https://shop.example/facebook.aspx");
    const QString state = graph->FacebookState();

    // The fields are, in order, state, code, reason, error and message. With all of them empty the
    // page carries no outcome, and false tells the caller that the login is still going on.
    EXPECT_FALSE(helper.ResponsePageScanOk({}));
    // The customer refused: only the cancel event.
    EXPECT_TRUE(helper.ResponsePageScanOk({state, {}, "user_denied", "access_denied", "Permissions error"}));
    EXPECT_EQ(events.cancel, 1);
    EXPECT_EQ(events.error, 0);
    // An error without reason is taken without a state check.
    EXPECT_TRUE(helper.ResponsePageScanOk({"other", {}, {}, "server_error", "Down"}));
    EXPECT_EQ(events.error, 1);
    EXPECT_EQ(events.message, "Down");
    EXPECT_EQ(events.code, "server_error");
    // A refused account: its message.
    EXPECT_TRUE(helper.ResponsePageScanOk({state, {}, "account_locked", "access_denied", "This account is locked."}));
    // The error is "access_denied", as for the customer's refusal above. Only the reason separates
    // the two: "user_denied" raises the cancel event, another reason the error event.
    EXPECT_EQ(events.error, 2);
    EXPECT_EQ(events.message, "This account is locked.");
    // A forged state raises to the caller, with no event.
    EXPECT_THROW(helper.ResponsePageScanOk({"forged", "code", {}, {}, {}}), EFacebook);
    // A reason makes the state count, even for a cancel. The "server_error" answer above had a
    // wrong state as well but no reason, and was accepted.
    EXPECT_THROW(helper.ResponsePageScanOk({"forged", {}, "user_denied", "access_denied", {}}), EFacebook);
    EXPECT_EQ(events.cancel, 1);
    EXPECT_EQ(events.error, 2);
    EXPECT_EQ(events.ready, 0);
    // The state is right, but there is neither a code nor an error, so the answer can't be turned
    // into an event. The try block is there to check the message as well as the type.
    try {
        helper.ResponsePageScanOk({state, {}, {}, {}, {}});
        ADD_FAILURE();
    } catch (const EappBase& e) {
        EXPECT_EQ(e.Message(), "Invalid facebook return !");
    }
}

TEST(FacebookAlbums, FileSizesAndFileNames)
{
    const auto photoWith = [](std::initializer_list<int> sides) {
        QJsonArray images;
        for (int side : sides)
            images.append(QJsonObject{{"width", side}, {"height", side}, {"source", QString("https://x/%1.jpg").arg(side)}});
        // Sizes and addresses are taken from the JSON, so a photo without a client is enough for
        // these checks.
        return TFacebookPhoto(nullptr, QJsonObject{{"id", "5"}, {"images", images}});
    };
    // 130 is nearer to the 200 asked for (70 against 120), yet 320 is chosen. Measured from 256,
    // the value named below, 320 is 64 away and 130 is 126 away.
    EXPECT_EQ(photoWith({130, 320, 960}).FileWithSize(200, 200)->width(), 320);
    EXPECT_EQ(photoWith({130, 320, 960}).FileWithSizeMax()->width(), 960);
    // 192 and 320 are both 64 from 256: the later one.
    EXPECT_EQ(photoWith({192, 320}).FileWithSize(100, 100)->width(), 320);
    // The same sides in reverse order give 192: a tie is settled by the place in the list, not by
    // the larger size.
    EXPECT_EQ(photoWith({320, 192}).FileWithSize(100, 100)->width(), 192);
    // Without a single file there is nothing to choose, and the call throws instead of returning
    // null.
    EXPECT_THROW(photoWith({}).FileWithSize(1, 1), EappBase);
    // No date: the time of the listing.
    EXPECT_LE(qAbs(photoWith({1}).Date().secsTo(QDateTime::currentDateTime())), 5);

    EXPECT_EQ(TFacebookAlbums::PhotoIdOfFilePath("a/12345-2.jpg"), "12345");
    EXPECT_EQ(TFacebookAlbums::PhotoIdOfFilePath("12345.jpg"), "12345");
    // A dash at the very start belongs to the id. Cutting at the first dash, as "12345-2" might
    // suggest, would leave an empty id here.
    EXPECT_EQ(TFacebookAlbums::PhotoIdOfFilePath("-5.jpg"), "-5");
}

namespace {

// The stand-in with photos of its own: each a full file and a small one.
class FacebookStandIn : public RootTestBase {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // photos and on a running shop.
        ASSERT_TRUE(fPhotos.isValid());
        for (int i = 0; i < 3; ++i) {
            QImage full(1200, 900, QImage::Format_RGB32);
            full.fill(QColor::fromHsv(i * 100, 200, 200));
            ASSERT_TRUE(full.save(fPhotos.filePath(QString("photo_%1.jpg").arg(i)), "JPG"));
            // 320 by 240 keeps the 4:3 shape of the full file. The two names are the ones that the
            // download counts look for later.
            ASSERT_TRUE(full.scaled(320, 240).save(fPhotos.filePath(QString("photo_%1.small.jpg").arg(i)), "JPG"));
        }
        // photo_2 comes from a camera held upright: stored on its side (red
        // left, blue right), Exif orientation 6 and the date taken.
        QImage sideways(1200, 900, QImage::Format_RGB32);
        // Everything is blue at first, then the left 600 of 1200 columns turn red. A clockwise
        // quarter turn brings the red half to the top, so two pixels are enough to tell whether
        // the picture was turned.
        sideways.fill(Qt::blue);
        for (int y = 0; y < 900; ++y)
            for (int x = 0; x < 600; ++x)
                sideways.setPixel(x, y, qRgb(255, 0, 0));
        TExifTags tags;
        tags.DateTimeOriginal = ExifTaken;
        tags.Orientation = 6;
        // Both files replace the plain ones that the loop wrote for photo_2. The small one needs
        // the tags too, because thumbnails are made from it without the full file.
        for (const auto& [name, image] : {std::pair{QString("photo_2.jpg"), sideways},
                                          std::pair{QString("photo_2.small.jpg"), sideways.scaled(320, 240)}}) {
            // The picture is encoded in memory first, since the tags are put into finished JPEG
            // bytes before anything goes to disk.
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(image.save(&buffer, "JPG"));
            QFile file(fPhotos.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(TExifWriter::WithTags(jpeg, tags));
        }
        TDemoShopProcess::TOptions options;
        options.https = true;
        options.extraArgs = {QStringLiteral("--social-photos"), fPhotos.path()};
        fShop = std::make_unique<TDemoShopProcess>(options);
        ASSERT_TRUE(fShop->Error().isEmpty()) << fShop->Error().toStdString();
    }

    // A logged-in client, as the popup leaves it.
    TFacebookGraphPhotoPtr login(TEvents& events, std::optional<TFacebookHosts> hosts = std::nullopt)
    {
        auto graph = std::make_shared<TFacebookGraphPhoto>(hosts ? *hosts : hostsOf(*fShop));
        events.attach(*graph);
        // The code is requested for the same redirect address that the helper holds, because OAuth
        // ties a code to the address it was issued for.
        const QString redirect = fShop->BaseUrl() + "facebook.aspx";
        TWebBrowserFacebookHelper helper(graph, "demo-app-1042", "demo-app-secret-7731", redirect);
        // The returned address is not opened, as there is no browser here. The control call below
        // gives the code that a customer's consent would have brought.
        helper.StartUrl("user_photos");
        const QString code = QJsonDocument::fromJson(fShop->Control("social/code",
                                                                    QJsonDocument(QJsonObject{{"redirect_uri", redirect}}).toJson()))
                                 .object()
                                 .value("code")
                                 .toString();
        // This call checks the state and exchanges the code for the token. A login that fails is
        // reported through the events, so the client is returned in that case too.
        EXPECT_TRUE(helper.ResponsePageScanOk({graph->FacebookState(), code, {}, {}, {}}));
        return graph;
    }

    int fileDownloads(const QString& name) const
    {
        int count = 0;
        for (const QJsonValue& call : QJsonDocument::fromJson(fShop->Control("log")).object().value("calls").toArray())
            if (call.toObject().value("kind") == "graph-file" && call.toObject().value("op") == name)
                ++count;
        return count;
    }

    // Without a time zone, as Exif writes it, so it is compared as local time.
    static inline const QDateTime ExifTaken{QDate(2019, 5, 4), QTime(13, 14, 15)};
    // Declared before the shop because members are destroyed in reverse order: the process goes
    // first, then the folder it serves.
    QTemporaryDir fPhotos;
    std::unique_ptr<TDemoShopProcess> fShop;
};

} // namespace

TEST_F(FacebookStandIn, LoginGivesTheUserAndEveryAlbumAcrossPages)
{
    TEvents events;
    auto graph = login(events);
    EXPECT_EQ(events.ready, 1);
    EXPECT_EQ(events.error, 0) << events.message.toStdString();
    EXPECT_EQ(graph->loginId(), "100042");
    EXPECT_EQ(graph->loginName(), "Alex Demo");

    TKDfsFacebookSessionsRoot root(&fMain, cachePath());
    auto session = root.AddGraphSession(graph);
    EXPECT_EQ(session->folderId(), "facebook:/100042");
    EXPECT_EQ(session->folderLabel(), "Alex Demo");
    // Twelve albums, five a page.
    QStringList names;
    TKDfsCookie cookie;
    // Twelve albums make pages of 5, 5 and 2. The loop stops at the first null, so a walk that
    // ended with the first page would count only 5.
    for (int i = 0; IKDfsFolderPtr album = session->FolderByIndice(i, cookie); ++i)
        names << album->folderLabel();
    EXPECT_EQ(names.size(), 12);
    EXPECT_EQ(names.first(), "Summer holidays");
    EXPECT_EQ(names.last(), "Sunsets");
    // The first album's photos come across pages too (four a page).
    IKDfsFolderPtr first = session->FolderFind("700001");
    ASSERT_TRUE(first);
    int photos = 0;
    // Nine photos make pages of 4, 4 and 1.
    for (auto images = first->Images(); images->MoveNext();)
        photos += images->Current() ? 1 : 0;
    EXPECT_EQ(photos, 9);

    // A second login of the same account keeps the first folder.
    TEvents again;
    // This login builds a new client with its own token. The root recognises the account and
    // answers with the session it already has, so index 1 below stays empty.
    EXPECT_EQ(root.AddGraphSession(login(again)), session);
    TKDfsCookie rootCookie;
    EXPECT_TRUE(root.FolderByIndice(0, rootCookie));
    EXPECT_FALSE(root.FolderByIndice(1, rootCookie));
}

TEST_F(FacebookStandIn, GraphErrorsGiveTheirMessages)
{
    TEvents events;
    auto graph = login(events);
    // An error in the Graph's own form: type and message have to reach the caller unchanged, not
    // as a general failure.
    fShop->Fault(R"({"path": "/graph/v2.7/me/albums", "kind": "body", "status": 400,
                    "contentType": "application/json",
                    "body": "{\"error\": {\"message\": \"(#10) Albums are not available.\", \"type\": \"OAuthException\"}}"})");
    try {
        graph->CreateAlbums();
        ADD_FAILURE();
    } catch (const EFacebook& e) {
        EXPECT_EQ(e.Type(), "OAuthException");
        EXPECT_EQ(e.Message(), "(#10) Albums are not available.");
    }
    // This body is no Graph error, so it offers no type and no message, and the client puts in its
    // own.
    fShop->Fault(R"({"path": "/graph/v2.7/me/albums", "kind": "status", "status": 500, "body": "oops"})");
    try {
        graph->CreateAlbums();
        ADD_FAILURE();
    } catch (const EFacebook& e) {
        EXPECT_EQ(e.Type(), "RequestFailed");
        EXPECT_EQ(e.Message(), "Facebook connection error");
    }
    // A wrong code in the exchange ends as the error event with the network's message.
    auto other = std::make_shared<TFacebookGraphPhoto>(hostsOf(*fShop));
    TEvents refused;
    refused.attach(*other);
    TWebBrowserFacebookHelper helper(other, "demo-app-1042", "demo-app-secret-7731", fShop->BaseUrl() + "facebook.aspx");
    // True although the exchange fails: the login has ended, and the failure goes to the error
    // event instead of being thrown at the caller.
    EXPECT_TRUE(helper.ResponsePageScanOk({other->FacebookState(), "not-a-code", {}, {}, {}}));
    EXPECT_EQ(refused.ready, 0);
    EXPECT_EQ(refused.error, 1);
    // For a failed exchange the code field holds the name of the exception class, and the reason
    // holds the type that the Graph gave.
    EXPECT_EQ(refused.code, "EFacebook");
    EXPECT_EQ(refused.reason, "OAuthException");
    EXPECT_EQ(refused.message, "This authorization code has been used.");
}

TEST_F(FacebookStandIn, FilesDownloadOnceIntoTheCacheAndNeverHalfWay)
{
    TEvents events;
    auto graph = login(events);
    TKDfsFacebookSessionsRoot root(&fMain, cachePath());
    root.AddGraphSession(graph);
    const QString id = "facebook:/100042/700001/901001.jpg";
    // Drops the ten characters of "facebook:/"; what remains is account, album and photo.
    TOrderImagePtr picture = root.ImageFind(id.mid(10), {}, {});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetImageID(), id);
    auto* image = dynamic_cast<TKDfsFacebookImage*>(picture.get());
    ASSERT_TRUE(image);
    // The size is known from the listing. The counts below confirm that the full file had not been
    // fetched for it.
    EXPECT_EQ(image->GetImageSize(), QSizeF(1200, 900));

    // A thumbnail takes the small file only.
    QImage bmp;
    image->LoadBitmap(bmp, 150, 100, obm_sizeMax);
    EXPECT_LE(bmp.width(), 150);
    EXPECT_EQ(fileDownloads("photo_0.small.jpg"), 1);
    EXPECT_EQ(fileDownloads("photo_0.jpg"), 0);
    // The thumbnail adds an ending to the photo's own ".jpg", so it can lie beside the full file
    // without taking its path.
    EXPECT_TRUE(image->ThumbFileName().endsWith(".jpg.jpg"));

    // The full file cut half-way leaves nothing at its cache path.
    const QString full = TKDfsCacheRoot(cachePath(), "facebook:").idToCachePath(id);
    fShop->Fault(R"({"path": "/graph-files/photo_0.jpg", "kind": "cut"})");
    EXPECT_ANY_THROW(image->fileLoadFull());
    EXPECT_FALSE(QFileInfo::exists(full));
    // Hidden files are listed too, so a leftover under a temporary name would show. Only the
    // thumbnail loaded before may be there.
    EXPECT_EQ(QDir(QFileInfo(full).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(image->ThumbFileName()).fileName()});

    // Two views of two picture objects ask at once: one download, one file.
    TOrderImagePtr twin = root.ImageFind(id.mid(10), {}, {});
    // A second object for the same photo, so a lock held inside one object would not be enough:
    // the two have to agree on the file itself.
    auto* other = dynamic_cast<TKDfsFacebookImage*>(twin.get());
    ASSERT_TRUE(other);
    QString a, b;
    std::thread first([&]() { a = image->fileLoadFull(); });
    std::thread second([&]() { b = other->fileLoadFull(); });
    // Each string is written by one thread and may be read only after both joins.
    first.join();
    second.join();
    EXPECT_EQ(a, full);
    EXPECT_EQ(b, full);
    EXPECT_EQ(fileDownloads("photo_0.jpg"), 2);  // the cut one and this one
    // 400 by 300 is more than the small file's 320 by 240, so this needs the full file. The
    // unchanged count shows that it was read from the cache.
    image->LoadBitmap(bmp, 400, 300, obm_sizeMax);
    EXPECT_EQ(bmp.size(), QSize(400, 300));
    EXPECT_EQ(fileDownloads("photo_0.jpg"), 2);

    // With the user gone, the order's picture comes from the cache.
    root.SessionClear();
    TOrderImagePtr cached = root.ImageFind(id.mid(10), "label", "");
    EXPECT_TRUE(dynamic_cast<TOrderImageCacheFacebook*>(cached.get()));
    // This photo was never downloaded, so without a session there is nowhere to take it from and
    // the result is null.
    EXPECT_FALSE(root.ImageFind("100042/700001/901002.jpg", {}, {}));
}

TEST_F(FacebookStandIn, NoTraceOrCacheFileHoldsTheSecretOrTheToken)
{
    QTemporaryDir logs;
    TLogFile::GlobalOpen(logs.filePath("trace"), LOG_DEBUG, 3, QStringLiteral("test"), true);
    // The addresses come from the saved settings, which must not learn the
    // secret or the token either.
    QTemporaryDir settingsDir;
    auto config = settingsIn(settingsDir);
    const TFacebookHosts standIn = hostsOf(*fShop);
    config->SetFacebookDialogUrl(standIn.dialogUrl);
    config->SetFacebookGraphUrl(standIn.graphUrl);
    TFacebookHosts hosts = TFacebookHosts::FromConfig(config.get());
    ASSERT_EQ(hosts.graphUrl, standIn.graphUrl);
    // The settings carry only the addresses, so the test authority has to be added by hand.
    hosts.caFile = fShop->CaFile();
    TEvents events;
    auto graph = login(events, hosts);
    const QString token = graph->accessToken();
    // The searches below prove something only if there is a real token to look for.
    ASSERT_FALSE(token.isEmpty());
    {
        TKDfsFacebookSessionsRoot root(&fMain, cachePath());
        root.AddGraphSession(graph);
        TOrderImagePtr picture = root.ImageFind("100042/700002/902001.jpg", {}, {});
        ASSERT_TRUE(picture);
        QImage bmp;
        // Zero for both sides asks for the full size, which puts the full file into the cache
        // folder that is searched below.
        picture->LoadBitmap(bmp, 0, 0, obm_sizeMax);
        // A failed request is traced too.
        fShop->Fault(R"({"path": "/graph-files/photo_0.jpg", "kind": "close"})");
        TOrderImagePtr next = root.ImageFind("100042/700002/902002.jpg", {}, {});
        if (next) {
            EXPECT_ANY_THROW(dynamic_cast<TKDfsFacebookImage*>(next.get())->fileLoadFull());
        }
    }
    // The log has to be closed before it is read, so that its last lines are in the file.
    TLogFile::GlobalClose();
    // The change gives Save something to write after the login, so that the file searched below
    // dates from a time when the token was known.
    config->SetLastNumCmdUsed(config->LastNumCmdUsed() + 1);
    config->Save();
    ASSERT_TRUE(QFileInfo::exists(config->FilePath()));
    EXPECT_TRUE(config->IOerrorMsg().isEmpty());
    int files = 0;
    for (const QString& folder : {logs.path(), cachePath(), settingsDir.path()}) {
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            ++files;
            EXPECT_FALSE(bytes.contains(token.toUtf8())) << file.fileName().toStdString();
            EXPECT_FALSE(bytes.contains("demo-app-secret-7731")) << file.fileName().toStdString();
            // A token could also get into a name, if a file were named after the address it came
            // from.
            EXPECT_FALSE(it.fileName().contains(token)) << file.fileName().toStdString();
        }
    }
    // Guards against a search that passes because it found nothing to read.
    EXPECT_GE(files, 3);
}

TEST_F(FacebookStandIn, DownloadedPhotosGiveTheirExifDateAndOrientation)
{
    TEvents events;
    auto graph = login(events);
    TKDfsFacebookSessionsRoot root(&fMain, cachePath());
    root.AddGraphSession(graph);
    TOrderImagePtr picture = root.ImageFind("100042/700001/901003.jpg", {}, {});
    auto* image = dynamic_cast<TKDfsFacebookImage*>(picture.get());
    ASSERT_TRUE(image);

    // Browsing downloads nothing: the network's date and stored size.
    const QDateTime networkDate(QDate(2025, 3, 3), QTime(8, 20, 30), Qt::UTC);
    EXPECT_EQ(image->GetImageDate(), networkDate);
    EXPECT_EQ(image->GetImageSize(), QSizeF(1200, 900));
    // A thumbnail from the small file already stands upright.
    QImage bmp;
    image->LoadBitmap(bmp, 150, 150, obm_sizeMax);
    EXPECT_GT(bmp.height(), bmp.width());
    EXPECT_EQ(fileDownloads("photo_2.jpg"), 0);

    // The full file's Exif: the date taken and a quarter turn.
    const TSimplifiedExifData* exif = image->GetExifData();
    ASSERT_TRUE(exif);
    EXPECT_EQ(exif->Orientation, 6);
    // Asking for the Exif data is what fetches the full file. Before it, date and size were the
    // network's; from here on they come from the file.
    EXPECT_EQ(fileDownloads("photo_2.jpg"), 1);
    EXPECT_EQ(image->GetImageDate(), ExifTaken);
    EXPECT_TRUE(image->hasExifDate());
    // Orientation 6 means a clockwise quarter turn for display, so the stored 1200 by 900 is
    // reported as 900 by 1200.
    EXPECT_EQ(image->GetImageOrientationFull(), 90);
    EXPECT_EQ(image->GetImageSize(), QSizeF(900, 1200));
    // Turned clockwise: the stored left (red) is now the top.
    image->LoadBitmap(bmp, 0, 0, obm_sizeMax);
    ASSERT_EQ(bmp.size(), QSize(900, 1200));
    // Both points lie in the middle column, 100 rows from the top and from the bottom, far from
    // the colour edge at row 600. JPEG does not keep colours exactly, hence a threshold and not
    // 255.
    EXPECT_GT(qRed(bmp.pixel(450, 100)), 200);
    EXPECT_GT(qBlue(bmp.pixel(450, 1100)), 200);
    image->LoadBitmap(bmp, 300, 300, obm_sizeMax);
    // The upright 900 by 1200 must fit into 300 by 300: the height sets the scale, 300 / 1200 =
    // 0.25, and 900 * 0.25 = 225.
    EXPECT_EQ(bmp.size(), QSize(225, 300));
    EXPECT_GT(qRed(bmp.pixel(112, 20)), 200);

    // Another object of the photo reads the cached file: no second download.
    TOrderImagePtr twin = root.ImageFind("100042/700001/901003.jpg", {}, {});
    // This object was never asked for its Exif data, yet it gives the date taken at once, because
    // the full file is already in the cache.
    EXPECT_EQ(twin->GetImageDate(), ExifTaken);
    EXPECT_EQ(twin->GetImageSize(), QSizeF(900, 1200));
    EXPECT_EQ(fileDownloads("photo_2.jpg"), 1);

    // A photo without Exif keeps the network's date and its stored way up.
    TOrderImagePtr plain = root.ImageFind("100042/700001/901001.jpg", {}, {});
    ASSERT_TRUE(plain);
    // The photos written by the loop carry no tags, and GetExifData answers with null, so a caller
    // has to check the pointer before using it.
    EXPECT_FALSE(plain->GetExifData());
    EXPECT_EQ(plain->GetImageDate(), QDateTime(QDate(2025, 1, 1), QTime(8, 20, 30), Qt::UTC));
    EXPECT_EQ(plain->GetImageOrientationFull(), 0);
    EXPECT_EQ(plain->GetImageSize(), QSizeF(1200, 900));
}

// The home page through real HTTP: the program itself as a child process on
// a free port of 127.0.0.1, each test on a fresh database of the kind that
// SUIRAN_TEST_DATABASE names.

#include "HomepageServer.h"

#include "homepage/Clocks.h"
#include "homepage/Problems.h"
#include "homepage/RateLimiter.h"
#include "homepage/SqlResultStore.h"
#include "rules/ResultCode.h"
#include "rules/SlotGame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <memory>

using namespace Qt::StringLiterals;

// A registration in a test of the limits: from which loopback address, with
// which X-Forwarded-For (none when empty), and the status due.
struct Attempt {
    QString from;
    QByteArray forwardedFor;
    int status;
};
Q_DECLARE_METATYPE(QList<Attempt>)

namespace {

// A valid code for a number of days (the key varies nothing that matters).
QString codeFor(int days, int key = 5)
{
    return resultcode::make(days, key);
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray form(const QString &name, const QString &code)
{
    return "name=" + QUrl::toPercentEncoding(name) + "&code=" + QUrl::toPercentEncoding(code);
}

QStringList namesIn(const QJsonObject &list)
{
    QStringList names;
    for (const QJsonValue &entry : list[u"results"_s].toArray())
        names.append(entry[u"name"_s].toString());
    return names;
}

// Every name in the hall of fame, in rank order.
QStringList allNames(const HomepageServer &server)
{
    QStringList names;
    for (qint64 offset = 0;; offset += 100) {
        const QJsonObject list = server.get("/api/results?limit=100&offset=" + QByteArray::number(offset)).json();
        const QStringList more = namesIn(list);
        if (more.isEmpty())
            return names;
        names += more;
    }
}

// The scratch PostgreSQL (tools/scratch-postgres.sh) stopped and started
// again; started again however the test ends, for the tests after it.
class ScratchServer {
public:
    ~ScratchServer()
    {
        if (stopped_)
            start();
    }
    bool stop()
    {
        stopped_ = control("stop");
        return stopped_;
    }
    bool start()
    {
        stopped_ = !control("start");
        return !stopped_;
    }

private:
    static bool control(const char *command)
    {
        return QProcess::execute(u"sh"_s, {u"-c"_s, qEnvironmentVariable("SUIRAN_PG_CTL") + u' ' + QLatin1StringView(command)}) == 0;
    }
    bool stopped_ = false;
};

// A 201's entry as every later answer shows it: without the withdrawal
// link, which only the 201 carries.
QJsonObject shown(QJsonObject created)
{
    created.remove(u"withdraw"_s);
    return created;
}

bool hasJapanese(const QString &text)
{
    static const QRegularExpression kana(u"[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"_s);
    return text.contains(kana);
}

} // namespace

class TestHomepageServer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyAnswer_data();
    void everyAnswer();
    void registersOnceThenAnswersTheSame();
    void refusals_data();
    void refusals();
    void ranksByDaysThenRegistration();
    void pagesOfTheHallOfFame();
    void addressesAClientMayAbuse_data();
    void addressesAClientMayAbuse();
    void namesAreTextEverywhere();
    void theForm_data();
    void theForm();
    void registrationsAMinutePerClient();
    void restartKeepsEveryEntry();
    void killedRightAfterCreatedKeepsTheEntry();
    void stopFinishesTheRequestInHand();
    void startFailures_data();
    void startFailures();
    void startWithAPasswordFile();
    void portTaken();
    void registrationLimits_data();
    void registrationLimits();
    void quietConnectionsAreClosed();
    void serversStartingAtOnceMakeTheTablesOnce();
    void twoServersShareOneHallOfFame();
    void oneEntryWhenTwoServersTakeItAtOnce();
    void killedUnderLoadLosesNothing();
    void databaseStoppedAndStartedAgain();
    void hiddenFromEveryServerAtOnce();
    void adminRefusals_data();
    void adminRefusals();
    void adminOnAFolderOwnedByAnother();
    void withdrawnByItsOwnLink();
    void withdrawalRefusals_data();
    void withdrawalRefusals();
    void theFormShowsTheLinkOnce();
    void wordListReadAgainOnSighup();
    void backupUnderLoadHasEveryAcknowledgedEntry();
    void linesForTheJournal_data();
    void linesForTheJournal();
    void tellsSystemdItIsReadyAndStopping();
    void healthWhenRegistrationsCannotBeWritten_data();
    void healthWhenRegistrationsCannotBeWritten();
    void metricsInPrometheusTextFormat();

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<HomepageServer> server_;
};

void TestHomepageServer::init()
{
    database_ = std::make_unique<TestDatabase>();
    server_ = std::make_unique<HomepageServer>(database_->url());
    // These start servers of their own, with options of their own.
    static const QByteArrayList ownServers{"startFailures", "startWithAPasswordFile", "registrationLimits",
                                           "wordListReadAgainOnSighup", "backupUnderLoadHasEveryAcknowledgedEntry",
                                           "tellsSystemdItIsReadyAndStopping", "metricsInPrometheusTextFormat",
                                           "healthWhenRegistrationsCannotBeWritten",
                                           "quietConnectionsAreClosed", "killedUnderLoadLosesNothing",
                                           "databaseStoppedAndStartedAgain",
                                           "serversStartingAtOnceMakeTheTablesOnce"};
    if (ownServers.contains(QTest::currentTestFunction()))
        return;
    QVERIFY2(server_->start(), qPrintable(server_->errors()));
}

void TestHomepageServer::cleanup()
{
    server_.reset();
    database_.reset();
}

void TestHomepageServer::everyAnswer_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("type");

    QTest::newRow("home") << "GET"_ba << "/"_ba << 200 << "text/html"_ba;
    QTest::newRow("hall of fame") << "GET"_ba << "/results"_ba << 200 << "text/html"_ba;
    QTest::newRow("the form alone") << "GET"_ba << "/register"_ba << 200 << "text/html"_ba;
    QTest::newRow("style sheet") << "GET"_ba << "/static/style.css"_ba << 200 << "text/css"_ba;
    QTest::newRow("the game's picture") << "GET"_ba << "/static/logo.svg"_ba << 200 << "image/svg+xml"_ba;
    QTest::newRow("health") << "GET"_ba << "/healthz"_ba << 200 << "text/plain"_ba;
    QTest::newRow("JSON list") << "GET"_ba << "/api/results"_ba << 200 << "application/json"_ba;
    QTest::newRow("head of the home page") << "HEAD"_ba << "/"_ba << 200 << "text/html"_ba;
    QTest::newRow("unknown page") << "GET"_ba << "/nothing"_ba << 404 << "text/html"_ba;
    QTest::newRow("unknown static file") << "GET"_ba << "/static/nothing.css"_ba << 404 << "text/html"_ba;
    QTest::newRow("unknown JSON address") << "GET"_ba << "/api/nothing"_ba << 404 << "application/json"_ba;
    QTest::newRow("DELETE the home page") << "DELETE"_ba << "/"_ba << 405 << "text/html"_ba;
    QTest::newRow("POST to the hall of fame") << "POST"_ba << "/results"_ba << 405 << "text/html"_ba;
    QTest::newRow("PUT a JSON list") << "PUT"_ba << "/api/results"_ba << 405 << "application/json"_ba;
}

void TestHomepageServer::everyAnswer()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QFETCH(QByteArray, type);
    const Reply reply = request(server_->port(), method, path);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.header("Content-Type"), type + "; charset=utf-8");
    QCOMPARE(reply.header("X-Content-Type-Options"), "nosniff"_ba);
    const QByteArray policy = reply.header("Content-Security-Policy");
    QVERIFY2(policy.contains("default-src 'none'") && !policy.contains("unsafe-inline") && !policy.contains("script-src"),
             policy.constData());
    QVERIFY(!reply.header("Cache-Control").isEmpty());
    if (method == "HEAD")
        QVERIFY(reply.body.isEmpty() && reply.header("Content-Length").toInt() > 0);
    if (status == 405)
        QVERIFY(!reply.header("Allow").isEmpty() && !reply.header("Allow").contains(method));
    if (status >= 400 && type == "text/html")
        QVERIFY2(hasJapanese(reply.text()), "a page of refusal speaks Japanese");
    if (status >= 400 && type == "application/json") {
        QVERIFY(!reply.json()[u"error"_s].toString().isEmpty());
        QVERIFY(hasJapanese(reply.json()[u"message"_s].toString()));
    }
}

void TestHomepageServer::registersOnceThenAnswersTheSame()
{
    const Reply created = server_->registerEntry(u"ソラマ"_s, codeFor(42));
    QCOMPARE(created.status, 201);
    const QJsonObject entry = shown(created.json());
    QCOMPARE(created.json().keys(),
             (QStringList{u"days"_s, u"id"_s, u"name"_s, u"rank"_s, u"registered"_s, u"withdraw"_s}));
    QCOMPARE(entry[u"name"_s].toString(), u"ソラマ"_s);
    QCOMPARE(entry[u"days"_s].toInt(), 42);
    QCOMPARE(entry[u"rank"_s].toInt(), 1);
    QVERIFY(QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"_s)
                .match(entry[u"registered"_s].toString())
                .hasMatch());
    const QByteArray location = "/api/results/" + QByteArray::number(entry[u"id"_s].toInteger());
    QCOMPARE(created.header("Location"), location);
    QCOMPARE(server_->get(location).json(), entry);

    // The same name with the same code: the entry there, and no second row.
    const Reply again = server_->registerEntry(u"ソラマ"_s, codeFor(42));
    QCOMPARE(again.status, 200);
    QCOMPARE(again.json(), entry);
    QCOMPARE(server_->get("/api/results").json()[u"total"_s].toInt(), 1);
    // Another code for the same days, or another name: new entries. The
    // repeat turned away took no place among its days.
    const Reply otherCode = server_->registerEntry(u"ソラマ"_s, codeFor(42, 9));
    QCOMPARE(otherCode.status, 201);
    QCOMPARE(otherCode.json()[u"rank"_s].toInt(), 2);
    QCOMPARE(server_->registerEntry(u"おすず"_s, codeFor(42)).json()[u"rank"_s].toInt(), 3);
    QCOMPARE(server_->get("/api/results").json()[u"total"_s].toInt(), 3);
}

void TestHomepageServer::refusals_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    const QByteArray jsonType = "application/json";
    const auto entry = [](const QJsonValue &name, const QJsonValue &code) {
        return json({{u"name"_s, name}, {u"code"_s, code}});
    };
    const QString code = codeFor(100);

    QTest::newRow("not JSON") << jsonType << "{\"name\":"_ba << 400 << u"bad_json"_s;
    QTest::newRow("a list, not an object") << jsonType << "[]"_ba << 400 << u"bad_json"_s;
    QTest::newRow("not UTF-8") << jsonType << "{\"name\":\"\xff\",\"code\":\"55373466\"}"_ba << 400 << u"bad_json"_s;
    QTest::newRow("no name") << jsonType << json({{u"code"_s, code}}) << 400 << u"bad_name"_s;
    QTest::newRow("a number for a name") << jsonType << entry(7, code) << 400 << u"bad_name"_s;
    QTest::newRow("a control character") << jsonType << entry(u"ソラ\u0000マ"_s, code) << 400 << u"bad_name"_s;
    QTest::newRow("no code") << jsonType << json({{u"name"_s, u"ソラマ"_s}}) << 400 << u"bad_code"_s;
    QTest::newRow("a number for a code") << jsonType << entry(u"ソラマ"_s, 55373466) << 400 << u"bad_code"_s;
    QTest::newRow("full-width digits") << jsonType << entry(u"ソラマ"_s, u"５５３７３４６６"_s) << 400 << u"bad_code"_s;
    QTest::newRow("fewer days than any game needs")
        << jsonType << entry(u"ソラマ"_s, codeFor(fewestDaysToGoal() - 1)) << 400 << u"impossible_score"_s;
    QTest::newRow("plain text") << "text/plain"_ba << entry(u"ソラマ"_s, code) << 415 << u"unsupported_media_type"_s;
    QTest::newRow("no content type") << QByteArray() << entry(u"ソラマ"_s, code) << 415 << u"unsupported_media_type"_s;
    QTest::newRow("4097 bytes") << jsonType << entry(u"ソラマ"_s, code) + QByteArray(4097 - entry(u"ソラマ"_s, code).size(), ' ')
                                << 413 << u"too_large"_s;
}

void TestHomepageServer::refusals()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, error);
    const Headers headers = type.isEmpty() ? Headers{} : Headers{{"Content-Type", type}};
    const Reply reply = request(server_->port(), "POST", "/api/results", headers, body);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.header("Content-Type"), "application/json; charset=utf-8"_ba);
    QCOMPARE(reply.json()[u"error"_s].toString(), error);
    QVERIFY(hasJapanese(reply.json()[u"message"_s].toString()));
    QCOMPARE(server_->get("/api/results").json()[u"total"_s].toInt(), 0);
}

void TestHomepageServer::ranksByDaysThenRegistration()
{
    // Registered in this order; equal days go by who came first.
    const QList<std::pair<QString, int>> entries{
        {u"五十日の一"_s, 50}, {u"三十日の一"_s, 30}, {u"五十日の二"_s, 50}, {u"二十日"_s, 20}, {u"三十日の二"_s, 30},
        {u"最少"_s, fewestDaysToGoal()}};
    QList<qint64> ids;
    for (const auto &[name, days] : entries) {
        const Reply reply = server_->registerEntry(name, codeFor(days));
        QCOMPARE(reply.status, 201);
        ids.append(reply.json()[u"id"_s].toInteger());
    }
    const QStringList ranked{u"最少"_s, u"二十日"_s, u"三十日の一"_s, u"三十日の二"_s, u"五十日の一"_s, u"五十日の二"_s};
    const QJsonObject list = server_->get("/api/results").json();
    QCOMPARE(namesIn(list), ranked);
    for (int i = 0; i < ranked.size(); ++i)
        QCOMPARE(list[u"results"_s][i][u"rank"_s].toInt(), i + 1);
    QCOMPARE(server_->get("/api/results/" + QByteArray::number(ids[2])).json()[u"rank"_s].toInt(), 6);

    // The pages show the same order.
    const QString page = server_->get("/results").text();
    qsizetype at = 0;
    for (const QString &name : ranked) {
        at = page.indexOf(u'>' + name + u'<', at);
        QVERIFY2(at >= 0, qPrintable(name));
    }
    QVERIFY(server_->get("/").text().contains(u">最少<"_s));
}

void TestHomepageServer::pagesOfTheHallOfFame()
{
    // 120 entries written straight into the database, one day apart so that
    // every rank is plain: rank n has days 100 + n.
    {
        SystemWallClock clock;
        const std::unique_ptr<ResultStore> store = openResultStore(database_->url(), clock);
        for (int n = 120; n >= 1; --n)
            store->add(u"塾生%1"_s.arg(n), codeFor(100 + n), 100 + n);
    }
    const QString first = server_->get("/results").text();
    QCOMPARE(first.count(u"<tr id=\"entry-"_s), 50);
    QVERIFY(first.contains(u">塾生1<"_s) && first.contains(u">塾生50<"_s) && !first.contains(u">塾生51<"_s));
    QVERIFY(first.contains(u"href=\"/results?page=3\""_s) && first.contains(u"rel=\"next\""_s));
    const Reply third = server_->get("/results?page=3");
    QCOMPARE(third.status, 200);
    QCOMPARE(third.text().count(u"<tr id=\"entry-"_s), 20);
    QVERIFY(third.text().contains(u">塾生101<"_s) && third.text().contains(u">塾生120<"_s));
    QVERIFY(third.text().contains(u"aria-current=\"page\">3<"_s));
    QCOMPARE(server_->get("/results?page=4").status, 404);

    const QJsonObject slice = server_->get("/api/results?offset=100&limit=100").json();
    QCOMPARE(slice[u"total"_s].toInt(), 120);
    QCOMPARE(slice[u"results"_s].toArray().size(), 20);
    QCOMPARE(slice[u"results"_s][0][u"rank"_s].toInt(), 101);
    QCOMPARE(slice[u"results"_s][0][u"days"_s].toInt(), 201);
    QCOMPARE(server_->get("/api/results?limit=3").json()[u"results"_s].toArray().size(), 3);
    QCOMPARE(server_->get("/api/results").json()[u"results"_s].toArray().size(), 50);

    // An entry's page says its place and links its page of the hall of fame.
    const qint64 id75 = server_->get("/api/results?offset=74&limit=1").json()[u"results"_s][0][u"id"_s].toInteger();
    const QString entry = server_->get("/results/" + QByteArray::number(id75)).text();
    QVERIFY(entry.contains(u"あなたは <strong>75</strong> 位です"_s));
    QVERIFY(entry.contains(u"href=\"/results?page=2#entry-%1\""_s.arg(id75)));
    QVERIFY(server_->get("/results?page=2").text().contains(u"id=\"entry-%1\""_s.arg(id75)));
    // The home page shows the first ten and links the rest.
    const QString home = server_->get("/").text();
    QCOMPARE(home.count(u"<tr id=\"entry-"_s), 10);
    QVERIFY(home.contains(u"（120 人）"_s));
}

void TestHomepageServer::addressesAClientMayAbuse_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");

    QTest::newRow("page 1") << "/results?page=1"_ba << 200;
    QTest::newRow("page 0") << "/results?page=0"_ba << 400;
    QTest::newRow("page -1") << "/results?page=-1"_ba << 400;
    QTest::newRow("page abc") << "/results?page=abc"_ba << 400;
    QTest::newRow("page past the last") << "/results?page=2"_ba << 404;
    QTest::newRow("page 99999999999") << "/results?page=99999999999"_ba << 404;
    QTest::newRow("page beyond 64 bits") << "/results?page=999999999999999999999999"_ba << 404;
    QTest::newRow("unknown parameter") << "/results?sort=name"_ba << 200;
    QTest::newRow("limit 100") << "/api/results?limit=100"_ba << 200;
    QTest::newRow("limit 0") << "/api/results?limit=0"_ba << 400;
    QTest::newRow("limit 101") << "/api/results?limit=101"_ba << 400;
    QTest::newRow("limit abc") << "/api/results?limit=abc"_ba << 400;
    QTest::newRow("offset -5") << "/api/results?offset=-5"_ba << 400;
    QTest::newRow("offset beyond 64 bits") << "/api/results?offset=999999999999999999999999"_ba << 200;
    QTest::newRow("entry abc") << "/results/abc"_ba << 404;
    QTest::newRow("entry 0") << "/results/0"_ba << 404;
    QTest::newRow("entry with nothing") << "/results/"_ba << 404;
    QTest::newRow("JSON entry abc") << "/api/results/abc"_ba << 404;
    QTest::newRow("JSON entry not there") << "/api/results/5"_ba << 404;
    QTest::newRow("JSON entry beyond 64 bits") << "/api/results/99999999999999999999"_ba << 404;
}

void TestHomepageServer::addressesAClientMayAbuse()
{
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QCOMPARE(server_->registerEntry(u"ソラマ"_s, codeFor(40)).status, 201);
    const Reply reply = server_->get(path);
    QCOMPARE(reply.status, status);
    if (path.startsWith("/api/")) {
        const QJsonObject answer = reply.json();
        if (status == 400)
            QCOMPARE(answer[u"error"_s].toString(), u"bad_parameter"_s);
        if (status == 404)
            QCOMPARE(answer[u"error"_s].toString(), u"not_found"_s);
        if (status == 200 && path.contains("offset"))
            QCOMPARE(answer, (QJsonObject{{u"total"_s, 1}, {u"results"_s, QJsonArray()}}));
    }
}

void TestHomepageServer::namesAreTextEverywhere()
{
    const QString bold = u"<b>ソラマ</b>"_s;
    const QString script = u"<script>x</script>"_s;
    const Reply first = server_->registerEntry(bold, codeFor(30));
    QCOMPARE(first.status, 201);
    QVERIFY2(!first.body.contains('<'), first.body.constData());
    QCOMPARE(first.json()[u"name"_s].toString(), bold);
    const Reply second = server_->postForm(form(script, codeFor(31)));
    QCOMPARE(second.status, 303);

    for (const QByteArray &path : {"/"_ba, "/results"_ba, second.header("Location"), "/api/results"_ba}) {
        const QString page = server_->get(path).text();
        QVERIFY2(!page.contains(bold) && !page.contains(u"<script"_s) && !page.contains(u"<b>"_s), path.constData());
    }
    const QString entry = server_->get(second.header("Location")).text();
    QVERIFY(entry.contains(u"&lt;script&gt;x&lt;/script&gt;"_s));
    QVERIFY(server_->get("/results").text().contains(u"&lt;b&gt;ソラマ&lt;/b&gt;"_s));
    QCOMPARE(namesIn(server_->get("/api/results").json()), (QStringList{bold, script}));
}

void TestHomepageServer::theForm_data()
{
    QTest::addColumn<Headers>("headers");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("saying");   // each found in the page answered
    const QString good = codeFor(77);
    const QString badCode = QString(describe(Problem::BadCode).message.toString());
    const QString badName = QString(describe(Problem::BadName).message.toString());
    const Headers ours{{"Origin", "http://127.0.0.1"}, {"Host", "127.0.0.1"}};

    QTest::newRow("from our own page") << ours << form(u"ソラマ"_s, good) << 303 << QStringList();
    QTest::newRow("without an Origin") << Headers{} << form(u"ソラマ"_s, good) << 303 << QStringList();
    QTest::newRow("a Japanese keyboard's digits and spaces")
        << Headers{} << form(u"ソラマ"_s, u"　５５３７３４６６ "_s) << 303 << QStringList();
    QTest::newRow("a broken code, kept as typed")
        << Headers{} << form(u"ソラマ"_s, u"12345678"_s) << 400
        << QStringList{badCode, u"value=\"ソラマ\""_s, u"value=\"12345678\""_s, u"aria-invalid"_s};
    QTest::newRow("too few days") << Headers{} << form(u"ソラマ"_s, codeFor(fewestDaysToGoal() - 1)) << 400
                                  << QStringList{describe(Problem::ImpossibleScore).message.toString()};
    QTest::newRow("no name and a broken code")
        << Headers{} << form(QString(), u"1234"_s) << 400 << QStringList{badName, badCode, u"value=\"1234\""_s};
    QTest::newRow("markup kept as text")
        << Headers{} << form(u"<i>ソラマ</i>"_s, u"1"_s) << 400 << QStringList{u"value=\"&lt;i&gt;ソラマ&lt;/i&gt;\""_s};
    QTest::newRow("a name that is not UTF-8") << Headers{} << "name=%FF&code=55373466"_ba << 400
                                              << QStringList{badName};
    QTest::newRow("from another site") << Headers{{"Origin", "http://evil.example"}} << form(u"ソラマ"_s, good) << 403
                                       << QStringList{describe(Problem::CrossSite).message.toString()};
    QTest::newRow("from another port") << Headers{{"Origin", "http://127.0.0.1:1"}} << form(u"ソラマ"_s, good) << 403
                                       << QStringList();
    QTest::newRow("from nowhere (null)") << Headers{{"Origin", "null"}} << form(u"ソラマ"_s, good) << 403
                                         << QStringList();
    QTest::newRow("as JSON") << Headers{{"Content-Type", "application/json"}} << json({{u"name"_s, u"x"_s}}) << 415
                             << QStringList();
    QTest::newRow("4097 bytes") << Headers{} << form(u"ソラマ"_s, good) + "&x=" + QByteArray(4097, 'x') << 413
                                << QStringList();
}

void TestHomepageServer::theForm()
{
    QFETCH(Headers, headers);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QStringList, saying);
    // A later Content-Type overrides the form's own.
    Headers sent{{"Content-Type", "application/x-www-form-urlencoded"}};
    for (const auto &header : headers) {
        if (header.first == "Content-Type")
            sent.first() = header;
        else
            sent.append(header);
    }
    const Reply reply = request(server_->port(), "POST", "/register", sent, body);
    QCOMPARE(reply.status, status);
    QCOMPARE(reply.header("Content-Type"), "text/html; charset=utf-8"_ba);
    for (const QString &words : saying)
        QVERIFY2(reply.text().contains(words), qPrintable(words));
    const int total = server_->get("/api/results").json()[u"total"_s].toInt();
    QCOMPARE(total, status == 303 ? 1 : 0);
    if (status == 303) {
        const QByteArray location = reply.header("Location");
        QVERIFY2(QRegularExpression(u"^/results/\\d+$"_s).match(QString::fromLatin1(location)).hasMatch(),
                 location.constData());
        QVERIFY(server_->get(location).text().contains(u"あなたは <strong>1</strong> 位です"_s));
    }
}

void TestHomepageServer::registrationsAMinutePerClient()
{
    // Refused registrations count too: the limit is on trying codes.
    for (int i = 0; i < 30; ++i)
        QCOMPARE(server_->postJson("{}").status, 400);
    const Reply tooMany = server_->registerEntry(u"ソラマ"_s, codeFor(50));
    QCOMPARE(tooMany.status, 429);
    QCOMPARE(tooMany.json()[u"error"_s].toString(), u"too_many_requests"_s);
    const int wait = tooMany.header("Retry-After").toInt();
    QVERIFY2(wait >= 1 && wait <= 60, tooMany.header("Retry-After").constData());
    // The form shares the count and keeps what was typed.
    const Reply form = server_->postForm(::form(u"ソラマ"_s, codeFor(50)));
    QCOMPARE(form.status, 429);
    QVERIFY(form.text().contains(u"value=\"ソラマ\""_s));
    QVERIFY(!form.header("Retry-After").isEmpty());
    // Another client is not held back, and reading is never limited.
    QCOMPARE(server_->registerEntry(u"ソラマ"_s, codeFor(50), QHostAddress(u"127.0.0.2"_s)).status, 201);
    QCOMPARE(server_->get("/api/results").status, 200);
}

void TestHomepageServer::restartKeepsEveryEntry()
{
    QList<QJsonObject> entries;
    for (int days = 60; days > 55; --days)
        entries.append(server_->registerEntry(u"塾生%1"_s.arg(days), codeFor(days)).json());
    const QJsonObject before = server_->get("/api/results").json();
    QCOMPARE(server_->stop(SIGTERM), 0);
    QVERIFY2(server_->start(), qPrintable(server_->errors()));
    QCOMPARE(server_->get("/api/results").json(), before);
    for (const QJsonObject &entry : entries) {
        const QJsonObject now = server_->get("/api/results/" + QByteArray::number(entry[u"id"_s].toInteger())).json();
        QCOMPARE(now[u"name"_s], entry[u"name"_s]);
        QCOMPARE(now[u"registered"_s], entry[u"registered"_s]);
    }
    QCOMPARE(server_->stop(SIGINT), 0);
    QCOMPARE(server_->errors(), QString());
}

void TestHomepageServer::killedRightAfterCreatedKeepsTheEntry()
{
    const Reply created = server_->registerEntry(u"ソラマ"_s, codeFor(123));
    QCOMPARE(created.status, 201);
    server_->stop(SIGKILL);
    QVERIFY2(server_->start(), qPrintable(server_->errors()));
    const Reply found = server_->get(created.header("Location"));
    QCOMPARE(found.status, 200);
    QCOMPARE(found.json(), shown(created.json()));
}

void TestHomepageServer::stopFinishesTheRequestInHand()
{
    // Half a registration is on its way when the stop comes: it is answered
    // in full, and only then does the server end, cleanly.
    const QByteArray body = json({{u"name"_s, u"ソラマ"_s}, {u"code"_s, codeFor(88)}});
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), server_->port());
    QVERIFY(socket.waitForConnected());
    socket.write("POST /api/results HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                 "Connection: close\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\n\r\n" + body.left(10));
    QVERIFY(socket.waitForBytesWritten());
    server_->signal(SIGTERM);
    // Once it has taken the signal it takes no new connection.
    QTRY_COMPARE_WITH_TIMEOUT(request(server_->port(), "GET", "/healthz").status, 0, 20000);
    socket.write(body.mid(10));
    QByteArray answer;
    while (socket.waitForReadyRead(20000))
        answer += socket.readAll();
    QVERIFY2(answer.startsWith("HTTP/1.1 201 "), answer.constData());
    QCOMPARE(server_->waitForExit(), 0);
    QVERIFY2(server_->errors().isEmpty(), qPrintable(server_->errors()));
}

void TestHomepageServer::startFailures_data()
{
    // In the arguments, %FOLDER% stands for a fresh folder, %DATABASE% for
    // the test's own database, %POSTGRESQL% for the scratch PostgreSQL (rows
    // with it need one) and %NOBODY% for a port of 127.0.0.1 where nothing
    // listens.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<QString>("saying");

    const auto on = [](const QString &database) {
        return QStringList{u"--listen"_s, u"127.0.0.1:0"_s, u"--database"_s, database};
    };
    const QString passwordFile = u"--database-password-file=%FOLDER%/password"_s;
    QTest::newRow("a bad option") << QStringList{u"--nonsense"_s} << QString() << u"nonsense"_s;
    QTest::newRow("an address not here") << QStringList{u"--listen"_s, u"192.0.2.1:0"_s} << QString()
                                         << u"cannot listen"_s;
    QTest::newRow("an unknown kind of database") << on(u"mysql://x/y"_s) << QString() << u"mysql"_s;
    QTest::newRow("a folder for a database") << on(u"sqlite:%FOLDER%"_s) << QString() << u"folder"_s;
    QTest::newRow("below a file") << on(u"sqlite:%FOLDER%/file/results.sqlite"_s) << u"file"_s
                                  << u"cannot create"_s;
    QTest::newRow("a damaged database") << on(u"sqlite:%FOLDER%/file"_s) << u"file"_s
                                        << u"not a database"_s;
    QTest::newRow("a read-only database file") << on(u"sqlite:%FOLDER%/results.sqlite"_s) << u"read-only file"_s
                                               << u"read-only"_s;
    QTest::newRow("a read-only folder") << on(u"sqlite:%FOLDER%/results.sqlite"_s) << u"read-only folder"_s
                                        << u"read-only"_s;
    QTest::newRow("tables of a newer version") << on(u"%DATABASE%"_s) << u"newer"_s
                                               << u"version %1"_s.arg(schemaVersion + 1);
    QTest::newRow("no PostgreSQL server there") << on(u"postgresql://suiran@127.0.0.1:%NOBODY%/suiran"_s)
                                                << QString() << u"refused"_s;
    QTest::newRow("a password in the URL")
        << on(u"postgresql://suiran:hunter2@127.0.0.1:%NOBODY%/suiran"_s) << QString() << u"PGPASSWORD"_s;
    QTest::newRow("no database in the URL") << on(u"postgresql://suiran@127.0.0.1:%NOBODY%"_s) << QString()
                                            << u"postgresql://USER@HOST:PORT/DATABASE"_s;
    QTest::newRow("a wrong password") << on(u"%POSTGRESQL%"_s) + QStringList{passwordFile} << u"wrong password"_s
                                      << u"password authentication failed"_s;
    QTest::newRow("no password file") << on(u"%DATABASE%"_s) + QStringList{passwordFile} << QString()
                                      << u"cannot read the password file"_s;
    QTest::newRow("metrics on the public address")
        << QStringList{u"--listen"_s, u"127.0.0.1:%NOBODY%"_s, u"--metrics-listen"_s, u"127.0.0.1:%NOBODY%"_s}
        << QString() << u"public address"_s;
    QTest::newRow("metrics on an address not here")
        << on(u"%DATABASE%"_s) + QStringList{u"--metrics-listen"_s, u"192.0.2.1:0"_s} << QString()
        << u"cannot listen for metrics"_s;
}

void TestHomepageServer::startFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, prepare);
    QFETCH(QString, saying);
    QTemporaryDir folder;
    if (arguments.join(u' ').contains(u"%POSTGRESQL%"_s) && !TestDatabase::onPostgresql())
        QSKIP("for a PostgreSQL server");
    QTcpServer nobody;
    QVERIFY(nobody.listen(QHostAddress::LocalHost));
    const QString nobodysPort = QString::number(nobody.serverPort());
    nobody.close();
    arguments.replaceInStrings(u"%FOLDER%"_s, folder.path());
    arguments.replaceInStrings(u"%DATABASE%"_s, database_->url());
    arguments.replaceInStrings(u"%POSTGRESQL%"_s, qEnvironmentVariable("SUIRAN_PG_URL"));
    arguments.replaceInStrings(u"%NOBODY%"_s, nobodysPort);
    const QString file = folder.filePath(u"file"_s);
    const QString results = folder.filePath(u"results.sqlite"_s);
    // Permissions hold for the user nobody, who runs the read-only rows when
    // the test runs as root.
    const auto everyoneReads = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner
        | QFile::ExeGroup | QFile::ExeOther;
    if (prepare == "file"_L1) {
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(8192, 'x'));
    } else if (prepare == "read-only file"_L1) {
        SystemWallClock clock;
        openResultStore(u"sqlite:"_s + results, clock).reset();
        QVERIFY(QFile::setPermissions(results, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(folder.path(), everyoneReads | QFile::WriteOwner));
    } else if (prepare == "read-only folder"_L1) {
        QVERIFY(QFile::setPermissions(folder.path(), everyoneReads));
    } else if (prepare == "newer"_L1) {
        SystemWallClock clock;
        openResultStore(database_->url(), clock).reset();
        QVERIFY(database_->run(u"UPDATE schema_version SET version = %1"_s.arg(schemaVersion + 1)));
    } else if (prepare == "wrong password"_L1) {
        QFile password(folder.filePath(u"password"_s));
        QVERIFY(password.open(QIODevice::WriteOnly));
        password.write("not the password\n");
    }
    const bool unprivileged = prepare.startsWith("read-only"_L1);
    if (unprivileged && runHomepage({u"--version"_s}, true).exitCode != 0)
        QSKIP("the user nobody cannot run the program where it was built");
    const Run run = runHomepage(arguments, unprivileged);
    QFile::setPermissions(folder.path(), everyoneReads | QFile::WriteOwner);
    QVERIFY2(!run.out.contains(u"listening"_s), "nothing half-started");
    QVERIFY2(run.exitCode > 0, qPrintable(run.err));
    QVERIFY2(run.err.startsWith(u"suiranjuku-homepage: "_s) && run.err.count(u'\n') == 1, qPrintable(run.err));
    QVERIFY2(run.err.contains(saying), qPrintable(run.err));
    QVERIFY2(!run.err.contains(u"hunter2"_s), "a password is never shown");
}

void TestHomepageServer::startWithAPasswordFile()
{
    if (!TestDatabase::onPostgresql())
        QSKIP("for a PostgreSQL server");
    // Without PGPASSWORD: the file alone lets it in.
    const QTemporaryDir folder;
    QFile password(folder.filePath(u"password"_s));
    QVERIFY(password.open(QIODevice::WriteOnly));
    password.write(qgetenv("PGPASSWORD") + '\n');
    password.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"PGPASSWORD"_s);
    HomepageServer server(database_->url(), {u"--database-password-file"_s, password.fileName()}, environment);
    QVERIFY2(server.start(), qPrintable(server.errors()));
    QCOMPARE(server.registerEntry(u"ソラマ"_s, codeFor(44)).status, 201);
}

void TestHomepageServer::portTaken()
{
    const TestDatabase other;
    const Run run = runHomepage({u"--listen"_s, u"127.0.0.1:%1"_s.arg(server_->port()), u"--database"_s, other.url()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(u"cannot listen on http://127.0.0.1:%1/"_s.arg(server_->port())), qPrintable(run.err));
    QCOMPARE(run.err.count(u'\n'), 1);
    QCOMPARE(server_->get("/healthz").text(), u"ok\n"_s);
}

void TestHomepageServer::registrationLimits_data()
{
    // Registrations in turn, each a new entry.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<Attempt>>("attempts");
    const QString one = u"127.0.0.1"_s;
    const QString two = u"127.0.0.2"_s;
    const QStringList behindAProxy{u"--registration-limit"_s, u"1"_s, u"--trusted-proxy"_s, one};

    QTest::newRow("two a minute from one client")
        << QStringList{u"--registration-limit"_s, u"2"_s}
        << QList<Attempt>{{one, {}, 201}, {one, {}, 201}, {one, {}, 429}, {two, {}, 201}};
    QList<Attempt> many;
    for (int i = 0; i < registrationsPerMinute + 5; ++i)
        many.append({one, {}, 201});
    QTest::newRow("no limit at 0") << QStringList{u"--registration-limit"_s, u"0"_s} << many;
    QTest::newRow("X-Forwarded-For not believed from just anyone")
        << QStringList{u"--registration-limit"_s, u"1"_s}
        << QList<Attempt>{{one, "203.0.113.1", 201}, {one, "203.0.113.2", 429}};
    QTest::newRow("behind a trusted proxy each client counts alone")
        << behindAProxy
        << QList<Attempt>{{one, "203.0.113.1", 201}, {one, "203.0.113.2", 201}, {one, "203.0.113.1", 429}};
    QTest::newRow("what the client wrote before the proxy's entry proves nothing")
        << behindAProxy << QList<Attempt>{{one, "203.0.113.1", 201}, {one, "198.51.100.9, 203.0.113.1", 429}};
    QTest::newRow("a peer that is not the proxy counts as itself")
        << behindAProxy << QList<Attempt>{{two, "203.0.113.1", 201}, {two, "203.0.113.7", 429}, {one, "203.0.113.7", 201}};
}

void TestHomepageServer::registrationLimits()
{
    QFETCH(QStringList, options);
    QFETCH(QList<Attempt>, attempts);
    HomepageServer server(database_->url(), options);
    QVERIFY2(server.start(), qPrintable(server.errors()));
    int n = 0;
    for (const Attempt &attempt : attempts) {
        ++n;
        const Headers forwarded = attempt.forwardedFor.isEmpty()
            ? Headers{}
            : Headers{{"X-Forwarded-For", attempt.forwardedFor}};
        const Reply reply = request(server.port(), "POST", "/api/results",
                                    Headers{{"Content-Type", "application/json"}} + forwarded,
                                    registration(u"制限%1"_s.arg(n), codeFor(100 + n)), QHostAddress(attempt.from));
        QCOMPARE(reply.status, attempt.status);
    }
}

void TestHomepageServer::quietConnectionsAreClosed()
{
    // Qt's server would keep them for ever: a client could hold every
    // connection the system has by opening them and saying nothing.
    HomepageServer server(database_->url(), {u"--idle-timeout"_s, u"1"_s});
    QVERIFY2(server.start(), qPrintable(server.errors()));
    QTcpSocket silent;
    QTcpSocket halfway;
    QTcpSocket busy;
    for (QTcpSocket *socket : {&silent, &halfway, &busy}) {
        socket->connectToHost(QHostAddress(QHostAddress::LocalHost), server.port());
        QVERIFY(socket->waitForConnected());
    }
    halfway.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    QElapsedTimer clock;
    clock.start();
    // One that keeps asking within the limit is answered every time.
    while (!clock.hasExpired(1600)) {
        busy.write("GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray answer;
        while (!answer.endsWith("ok\n") && busy.waitForReadyRead(5000))
            answer += busy.readAll();
        QVERIFY2(answer.startsWith("HTTP/1.1 200 "), answer.constData());
        QTest::qWait(300);
    }
    for (QTcpSocket *socket : {&silent, &halfway}) {
        QTRY_COMPARE_WITH_TIMEOUT(socket->state(), QAbstractSocket::UnconnectedState, 5000);
        QVERIFY2(clock.elapsed() >= 900, "not before the limit");
    }
    QCOMPARE(busy.state(), QAbstractSocket::ConnectedState);
}

void TestHomepageServer::serversStartingAtOnceMakeTheTablesOnce()
{
    // On an empty database, each looks for the tables and makes them: two
    // doing it at once would clash, and one of them would not start.
    std::vector<std::unique_ptr<HomepageServer>> servers;
    for (int i = 0; i < 4; ++i) {
        servers.push_back(std::make_unique<HomepageServer>(database_->url()));
        servers.back()->launch();
    }
    for (const auto &server : servers)
        QVERIFY2(server->waitUntilListening(), qPrintable(server->errors()));
    QCOMPARE(servers.front()->registerEntry(u"ソラマ"_s, codeFor(50)).status, 201);
    for (const auto &server : servers)
        QCOMPARE(server->get("/api/results").json()[u"total"_s].toInt(), 1);
    QCOMPARE(database_->value(u"SELECT COUNT(*) FROM schema_version"_s).value_or(QVariant()).toInt(), 1);
}

void TestHomepageServer::twoServersShareOneHallOfFame()
{
    HomepageServer other(database_->url());
    QVERIFY2(other.start(), qPrintable(other.errors()));
    // The other has drawn its pages before the registration ...
    QCOMPARE(other.get("/api/results").json()[u"total"_s].toInt(), 0);
    QVERIFY(!other.get("/").text().contains(u"番付の新顔"_s));
    const Reply created = server_->registerEntry(u"番付の新顔"_s, codeFor(40));
    QCOMPARE(created.status, 201);
    // ... and sees the entry at once, in the same place.
    QCOMPARE(other.get(created.header("Location")).json(), shown(created.json()));
    QCOMPARE(other.get("/api/results").json()[u"total"_s].toInt(), 1);
    QVERIFY(other.get("/").text().contains(u">番付の新顔<"_s));
    // Registrations through both in turn: both rank them alike.
    for (int i = 0; i < 12; ++i) {
        const HomepageServer &through = i % 2 ? other : *server_;
        QCOMPARE(through.registerEntry(u"交互%1"_s.arg(i), codeFor(30 + i % 3 * 10)).status, 201);
    }
    const QJsonObject list = server_->get("/api/results").json();
    QCOMPARE(list[u"total"_s].toInt(), 13);
    QCOMPARE(other.get("/api/results").json(), list);
    QCOMPARE(other.get("/results").body, server_->get("/results").body);
}

void TestHomepageServer::oneEntryWhenTwoServersTakeItAtOnce()
{
    // The same name and code reach two servers at the same moment: the
    // database's unique constraint lets one of them make the entry, and the
    // other answers with that entry.
    HomepageServer other(database_->url());
    QVERIFY2(other.start(), qPrintable(other.errors()));
    constexpr int rounds = 15;
    for (int round = 0; round < rounds; ++round) {
        const QList<Reply> replies =
            postJsonAtOnce({server_->port(), other.port()}, registration(u"同時%1"_s.arg(round), codeFor(60)));
        QList<int> statuses{replies[0].status, replies[1].status};
        std::sort(statuses.begin(), statuses.end());
        QCOMPARE(statuses, (QList<int>{200, 201}));
        QCOMPARE(shown(replies[0].json()), shown(replies[1].json()));
    }
    const QJsonObject list = other.get("/api/results?limit=100").json();
    QCOMPARE(list[u"total"_s].toInt(), rounds);
    for (int i = 0; i < rounds; ++i)
        QCOMPARE(list[u"results"_s][i][u"rank"_s].toInt(), i + 1);
}

void TestHomepageServer::killedUnderLoadLosesNothing()
{
    HomepageServer server(database_->url(), {u"--registration-limit"_s, u"0"_s});
    QVERIFY2(server.start(), qPrintable(server.errors()));
    RegistrationLoad load(server.port(), 4);
    QTRY_VERIFY_WITH_TIMEOUT(load.created().size() >= 60, 30000);
    // Registrations are on their way on every connection as it dies.
    server.signal(SIGKILL);
    QCOMPARE(server.waitForExit(), -1);
    load.stop();
    QVERIFY2(server.start(), qPrintable(server.errors()));

    const QStringList names = allNames(server);
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
    for (const QJsonObject &entry : load.created()) {
        const Reply found = server.get("/api/results/" + QByteArray::number(entry[u"id"_s].toInteger()));
        QCOMPARE(found.status, 200);
        QCOMPARE(found.json()[u"name"_s], entry[u"name"_s]);
        QVERIFY(names.contains(entry[u"name"_s].toString()));
    }
}

void TestHomepageServer::databaseStoppedAndStartedAgain()
{
    if (!TestDatabase::onPostgresql())
        QSKIP("for a PostgreSQL server");
    HomepageServer server(database_->url(),
                          {u"--registration-limit"_s, u"0"_s, u"--metrics-listen"_s, u"127.0.0.1:0"_s});
    QVERIFY2(server.start(), qPrintable(server.errors()));
    RegistrationLoad load(server.port(), 4);
    QTRY_VERIFY_WITH_TIMEOUT(load.created().size() >= 30, 30000);
    ScratchServer database;
    QVERIFY(database.stop());
    // Meanwhile every request is answered at once, and says why in Japanese.
    const int refused = load.statuses().value(503);
    QTRY_VERIFY_WITH_TIMEOUT(load.statuses().value(503) >= refused + 20, 20000);
    QCOMPARE(server.get("/healthz").status, 503);
    const Reply page = server.get("/");
    QCOMPARE(page.status, 503);
    QVERIFY(page.text().contains(describe(Problem::Unavailable).message.toString()));
    QCOMPARE(load.unavailableMessage(), describe(Problem::Unavailable).message.toString());

    QVERIFY(database.start());
    // Back by itself, under the same load.
    QTRY_COMPARE_WITH_TIMEOUT(server.get("/healthz").status, 200, 20000);
    const qsizetype before = load.created().size();
    QTRY_VERIFY_WITH_TIMEOUT(load.created().size() >= before + 30, 30000);
    load.stop();
    QVERIFY2(load.slowest() < 2 * std::chrono::milliseconds(databasePatience).count(),
             qPrintable(u"an answer took %1 ms"_s.arg(load.slowest())));
    QCOMPARE(load.garbled(), 0);
    QCOMPARE(load.statuses().keys(), (QList<int>{201, 503}));
    for (const QJsonObject &entry : load.created())
        QCOMPARE(server.get("/api/results/" + QByteArray::number(entry[u"id"_s].toInteger())).status, 200);
    // The outage as a monitor sees it.
    const Exposition read = readExposition(request(server.metricsPort(), "GET", "/metrics").body);
    QVERIFY2(read.fault.isEmpty(), qPrintable(read.fault));
    QVERIFY(read.samples.value(u"suiranjuku_database_errors_total"_s) > 0);
    QVERIFY(read.samples.value(u"suiranjuku_database_reconnects_total"_s) > 0);
    QCOMPARE(server.stop(SIGTERM), 0);
}

void TestHomepageServer::hiddenFromEveryServerAtOnce()
{
    HomepageServer other(database_->url());
    QVERIFY2(other.start(), qPrintable(other.errors()));
    const QStringList names{u"先頭"_s, u"悪い名前"_s, u"真ん中"_s, u"最後"_s};
    QList<QJsonObject> created;
    for (const QString &name : names)
        created.append(server_->registerEntry(name, codeFor(50 + int(created.size()) % 2)).json());
    // Both servers have drawn their pages before the entry is hidden.
    const QJsonObject before = other.get("/api/results").json();
    QCOMPARE(server_->get("/api/results").json(), before);
    QVERIFY(other.get("/").text().contains(u"悪い名前"_s));
    const QString id = QString::number(created[1][u"id"_s].toInteger());
    const QStringList on{u"--database"_s, database_->url()};
    const Run hide = runHomepage(QStringList{u"admin"_s, u"hide"_s, id, u"--reason"_s, u"言葉が悪い"_s} + on);
    QVERIFY2(hide.exitCode == 0, qPrintable(hide.err));

    for (const HomepageServer *server : {server_.get(), &other}) {
        const QJsonObject after = server->get("/api/results").json();
        QCOMPARE(after[u"total"_s].toInt(), 3);
        const QJsonArray results = after[u"results"_s].toArray();
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(results[i][u"rank"_s].toInt(), i + 1);
            QVERIFY(results[i][u"name"_s].toString() != u"悪い名前"_s);
        }
        QVERIFY(!server->get("/").text().contains(u"悪い名前"_s));
        QVERIFY(!server->get("/results").text().contains(u"悪い名前"_s));
        QCOMPARE(server->get("/results/" + id.toLatin1()).status, 404);
        QCOMPARE(server->get("/api/results/" + id.toLatin1()).status, 404);
    }
    // Sent again, the hidden entry stays hidden, and the answer does not
    // repeat its name.
    const Reply again = server_->registerEntry(u"悪い名前"_s, codeFor(51));
    QCOMPARE(again.status, 400);
    QCOMPARE(again.json()[u"error"_s].toString(), u"bad_name"_s);
    QVERIFY(!again.text().contains(u"悪い名前"_s));
    const Run list = runHomepage(QStringList{u"admin"_s, u"list"_s} + on);
    QVERIFY(list.out.contains(u"%1\thidden\t"_s.arg(id)));
    const Run unhide = runHomepage(QStringList{u"admin"_s, u"unhide"_s, id} + on);
    QVERIFY2(unhide.exitCode == 0, qPrintable(unhide.err));
    // Back in its place, on both.
    QCOMPARE(server_->get("/api/results").json(), before);
    QCOMPARE(other.get("/api/results").json(), before);
    const Run log = runHomepage(QStringList{u"admin"_s, u"log"_s} + on);
    const QStringList lines = log.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].contains(u"\thide\t%1\t言葉が悪い"_s.arg(id)));
    QVERIFY(lines[1].contains(u"\tunhide\t%1\t"_s.arg(id)));
}

void TestHomepageServer::adminRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("saying");
    QTest::newRow("hiding without a reason") << QStringList{u"hide"_s, u"1"_s} << 2 << u"--reason"_s;
    QTest::newRow("an entry that is not there") << QStringList{u"show"_s, u"999"_s} << 1 << u"no entry 999"_s;
    QTest::newRow("not a number") << QStringList{u"hide"_s, u"x"_s, u"--reason"_s, u"r"_s} << 2 << u"usage"_s;
    QTest::newRow("an unknown command") << QStringList{u"drop"_s} << 2 << u"usage"_s;
}

void TestHomepageServer::adminRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, saying);
    const Run run = runHomepage(QStringList{u"admin"_s} + arguments + QStringList{u"--database"_s, database_->url()});
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(saying), qPrintable(run.err));
}

void TestHomepageServer::adminOnAFolderOwnedByAnother()
{
    // The packaged service's state folder belongs to a user of its own; the
    // publisher's commands run as root. What SQLite makes beside the file
    // while they run (its journal, its log of writes, its shared memory)
    // must stay the service's to read and write.
    if (TestDatabase::onPostgresql())
        QSKIP("for a database file");
    if (::geteuid() != 0 || runHomepage({u"--version"_s}, true).exitCode != 0)
        QSKIP("for root, with the user nobody able to run the program");
    server_.reset();
    QTemporaryDir state;
    const QString url = u"sqlite:"_s + state.filePath(u"results.sqlite"_s);
    {
        HomepageServer making(url);
        QVERIFY2(making.start(), qPrintable(making.errors()));
        QCOMPARE(making.registerEntry(u"一人"_s, codeFor(40)).status, 201);
    }
    QCOMPARE(QProcess::execute(u"chown"_s, {u"-R"_s, u"nobody:nogroup"_s, state.path()}), 0);
    QVERIFY(QFile::setPermissions(state.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QStringList on{u"--database"_s, url};
    const Run hide = runHomepage(QStringList{u"admin"_s, u"hide"_s, u"1"_s, u"--reason"_s, u"試し"_s} + on);
    QVERIFY2(hide.exitCode == 0, qPrintable(hide.err));
    for (const QFileInfo &file : QDir(state.path()).entryInfoList(QDir::Files | QDir::Hidden))
        QVERIFY2(file.ownerId() != 0, qPrintable(file.fileName() + u" belongs to root"_s));
    // The service's user writes on.
    const Run unhide = runHomepage(QStringList{u"admin"_s, u"unhide"_s, u"1"_s} + on, true);
    QVERIFY2(unhide.exitCode == 0, qPrintable(unhide.err));
    QCOMPARE(QFileInfo(state.path()).ownerId(), QFileInfo(state.filePath(u"results.sqlite"_s)).ownerId());
    // A mistyped file name makes no empty hall of fame of root's.
    const QString typo = state.filePath(u"result.sqlite"_s);
    QCOMPARE(runHomepage({u"admin"_s, u"list"_s, u"--database"_s, u"sqlite:"_s + typo}).exitCode, 1);
    QVERIFY(!QFileInfo::exists(typo));
}

void TestHomepageServer::withdrawnByItsOwnLink()
{
    HomepageServer other(database_->url());
    QVERIFY2(other.start(), qPrintable(other.errors()));
    server_->registerEntry(u"前"_s, codeFor(60));
    const QJsonObject mine = server_->registerEntry(u"取り下げる"_s, codeFor(60, 3)).json();
    server_->registerEntry(u"後"_s, codeFor(60, 4));
    const QByteArray link = mine[u"withdraw"_s].toString().toLatin1();
    QVERIFY2(QRegularExpression(u"^/withdraw/[A-Za-z0-9_-]{22}$"_s).match(QString::fromLatin1(link)).hasMatch(),
             link.constData());
    // A repeat shows no new link.
    const Reply repeat = server_->registerEntry(u"取り下げる"_s, codeFor(60, 3));
    QCOMPARE(repeat.status, 200);
    QVERIFY(!repeat.json().contains(u"withdraw"_s));
    QCOMPARE(other.get("/api/results").json()[u"total"_s].toInt(), 3);

    // Opening the link only asks; the form posts back to it.
    const Reply asking = other.get(link);
    QCOMPARE(asking.status, 200);
    QVERIFY(asking.text().contains(u"action=\"%1\""_s.arg(QString::fromLatin1(link))));
    QCOMPARE(other.get("/api/results").json()[u"total"_s].toInt(), 3);
    const Headers sameSite{{"Origin", "http://127.0.0.1:" + QByteArray::number(server_->port())}};
    QCOMPARE(request(server_->port(), "POST", link, sameSite).status, 200);
    // Gone from both servers, the ranks closed up; the link is spent.
    for (const HomepageServer *server : {server_.get(), &other}) {
        const QJsonObject list = server->get("/api/results").json();
        QCOMPARE(list[u"total"_s].toInt(), 2);
        QCOMPARE(list[u"results"_s][1][u"name"_s].toString(), u"後"_s);
        QCOMPARE(list[u"results"_s][1][u"rank"_s].toInt(), 2);
        QCOMPARE(server->get("/api/results/" + QByteArray::number(mine[u"id"_s].toInteger())).status, 404);
        QCOMPARE(server->get(link).status, 410);
    }
    QCOMPARE(request(other.port(), "POST", link).status, 410);
}

void TestHomepageServer::withdrawalRefusals_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("origin");
    QTest::addColumn<int>("status");
    QTest::newRow("a token never given") << "/withdraw/AAAAAAAAAAAAAAAAAAAAAA"_ba << QByteArray() << 404;
    QTest::newRow("a token cut short") << "/withdraw/AAAA"_ba << QByteArray() << 404;
    QTest::newRow("the right token, posted from another site") << QByteArray() << "http://elsewhere.example"_ba
                                                              << 403;
}

void TestHomepageServer::withdrawalRefusals()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, origin);
    QFETCH(int, status);
    const QJsonObject mine = server_->registerEntry(u"残る"_s, codeFor(61)).json();
    if (path.isEmpty())
        path = mine[u"withdraw"_s].toString().toLatin1();
    const Headers headers = origin.isEmpty() ? Headers{} : Headers{{"Origin", origin}};
    QCOMPARE(request(server_->port(), "POST", path, headers).status, status);
    QCOMPARE(server_->get("/api/results").json()[u"total"_s].toInt(), 1);
}

void TestHomepageServer::theFormShowsTheLinkOnce()
{
    const Reply posted = server_->postForm("name=" + QUrl::toPercentEncoding(u"フォーム"_s) + "&code="
                                           + codeFor(70).toLatin1());
    QCOMPARE(posted.status, 303);
    const QByteArray cookie = posted.header("Set-Cookie").split(';').first();
    QVERIFY2(cookie.startsWith("withdraw="), posted.header("Set-Cookie").constData());
    const QByteArray location = posted.header("Location");
    const Reply page = request(server_->port(), "GET", location, {{"Cookie", cookie}});
    QCOMPARE(page.status, 200);
    QVERIFY(page.text().contains(u"/withdraw/%1"_s.arg(QString::fromLatin1(cookie.sliced(9)))));
    QVERIFY(page.header("Set-Cookie").contains("Max-Age=0"));
    // Everyone else, the player later too, sees the page without it.
    QVERIFY(!server_->get(location).text().contains(u"/withdraw/"_s));
    // A token that is not this entry's shows nothing either.
    server_->postForm("name=x&code=" + codeFor(71).toLatin1());
    const Reply foreign = request(server_->port(), "GET", "/results/2", {{"Cookie", cookie}});
    QVERIFY(!foreign.text().contains(u"/withdraw/"_s));
}

void TestHomepageServer::wordListReadAgainOnSighup()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"words"_s);
    const auto list = [&path](const QByteArray &text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
    };
    QVERIFY(list("# refused in names\nbadword\n"));
    HomepageServer server(database_->url(), {u"--blocked-words"_s, path});
    QVERIFY2(server.start(), qPrintable(server.errors()));
    QCOMPARE(server.registerEntry(u"ご意見番"_s, codeFor(80)).status, 201);
    const Reply refused = server.registerEntry(u"ＢＡＤ　ＷＯＲＤ"_s, codeFor(81));
    QCOMPARE(refused.status, 400);
    QCOMPARE(refused.json()[u"error"_s].toString(), u"bad_name"_s);
    const QString message = refused.json()[u"message"_s].toString();
    QVERIFY(hasJapanese(message));
    QVERIFY(!message.contains(u"ＢＡＤ"_s) && !message.contains(u"bad"_s, Qt::CaseInsensitive));

    // Read again on SIGHUP: what is listed now is refused, the rest taken;
    // entries already there stay.
    QVERIFY(list("意見\n"));
    server.signal(SIGHUP);
    QTRY_VERIFY(server.errors().contains(u"read the word list"_s));
    QCOMPARE(server.registerEntry(u"ご意見無用"_s, codeFor(82)).status, 400);
    QCOMPARE(server.registerEntry(u"badword"_s, codeFor(83)).status, 201);
    QCOMPARE(server.get("/api/results").json()[u"total"_s].toInt(), 2);
    const QStringList on{u"--database"_s, database_->url(), u"--blocked-words"_s, path};
    const Run blocked = runHomepage(QStringList{u"admin"_s, u"list"_s, u"--blocked"_s} + on);
    QCOMPARE(blocked.out.count(u'\n'), 1);
    QVERIFY2(blocked.out.contains(u"\tご意見番"_s), qPrintable(blocked.out));

    // A list that cannot be read keeps the one read before, and says so.
    QVERIFY(QFile::remove(path));
    server.signal(SIGHUP);
    QTRY_VERIFY(server.errors().contains(u"keeping the 1 words read before"_s));
    QCOMPARE(server.registerEntry(u"意見あり"_s, codeFor(84)).status, 400);
}

void TestHomepageServer::backupUnderLoadHasEveryAcknowledgedEntry()
{
    QTemporaryDir folder;
    const QString copy = folder.filePath(u"copy.sqlite"_s);
    const QStringList on{u"--database"_s, database_->url()};
    if (TestDatabase::onPostgresql()) {
        const Run refused = runHomepage(QStringList{u"admin"_s, u"backup"_s, copy} + on);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains(u"pg_dump"_s), qPrintable(refused.err));
        return;
    }
    HomepageServer server(database_->url(), {u"--registration-limit"_s, u"0"_s});
    QVERIFY2(server.start(), qPrintable(server.errors()));
    RegistrationLoad load(server.port(), 4, 3000);
    QTRY_VERIFY(load.created().size() >= 40);
    QList<qint64> acknowledged;
    for (const QJsonObject &created : load.created())
        acknowledged.append(created[u"id"_s].toInteger());
    // Registrations go on while the copy is made.
    QProcess backup;
    backup.start(qEnvironmentVariable("SUIRANJUKU_HOMEPAGE"), QStringList{u"admin"_s, u"backup"_s, copy} + on);
    QTRY_VERIFY_WITH_TIMEOUT(backup.state() == QProcess::NotRunning, 20000);
    QVERIFY2(backup.exitCode() == 0, backup.readAllStandardError().constData());
    load.stop();
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(copy).constData(), &status), 0);
    QCOMPARE(status.st_mode & 0777, 0600u);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"copy.sqlite"_s});

    // Restored, the copy serves every entry acknowledged before it began.
    HomepageServer restored(u"sqlite:"_s + copy);
    QVERIFY2(restored.start(), qPrintable(restored.errors()));
    for (qint64 id : acknowledged)
        QCOMPARE(restored.get("/api/results/" + QByteArray::number(id)).status, 200);

    // The export has every entry with its state, and the log.
    const int total = server.get("/api/results").json()[u"total"_s].toInt();
    const Run json = runHomepage(QStringList{u"admin"_s, u"export"_s, u"--format"_s, u"json"_s} + on);
    const QJsonObject exported = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(exported[u"entries"_s].toArray().size(), total);
    QCOMPARE(exported[u"entries"_s][0][u"state"_s].toString(), u"shown"_s);
    QVERIFY(exported[u"moderation"_s].isArray());
    const Run csv = runHomepage(QStringList{u"admin"_s, u"export"_s, u"--format"_s, u"csv"_s} + on);
    QVERIFY(csv.out.startsWith(u"\"id\",\"name\",\"code\",\"days\",\"state\""_s));
    QCOMPARE(csv.out.count(u"\"shown\""_s), total);
}

void TestHomepageServer::linesForTheJournal_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("start");
    QTest::newRow("standard error is the journal's stream") << true << u"<3>suiranjuku-homepage: "_s;
    QTest::newRow("JOURNAL_STREAM names another stream") << false << u"suiranjuku-homepage: "_s;
}

void TestHomepageServer::linesForTheJournal()
{
    QFETCH(bool, named);
    QFETCH(QString, start);
    QTemporaryDir folder;
    const QString log = folder.filePath(u"stderr"_s);
    QFile(log).open(QIODevice::WriteOnly);
    struct stat status = {};
    QCOMPARE(::stat(QFile::encodeName(log).constData(), &status), 0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"JOURNAL_STREAM"_s,
                       u"%1:%2"_s.arg(quint64(status.st_dev)).arg(quint64(status.st_ino) + (named ? 0 : 1)));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(log);
    process.start(qEnvironmentVariable("SUIRANJUKU_HOMEPAGE"),
                  {u"--listen"_s, u"127.0.0.1:0"_s, u"--database"_s, u"mysql://nowhere/x"_s});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitCode(), 1);
    QFile written(log);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(written.readAll());
    QVERIFY2(line.startsWith(start), qPrintable(line));
}

void TestHomepageServer::tellsSystemdItIsReadyAndStopping()
{
    // systemd's side of Type=notify: a datagram socket named in NOTIFY_SOCKET.
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.filePath(u"notify"_s));
    const int listener = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    QVERIFY(listener >= 0);
    const auto closing = qScopeGuard([listener] { ::close(listener); });
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    QVERIFY(std::size_t(path.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), path.size());
    QCOMPARE(::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    const timeval patience{20, 0};
    ::setsockopt(listener, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    const auto received = [listener] {
        char message[256] = {};
        const ssize_t size = ::recv(listener, message, sizeof message - 1, 0);
        return size > 0 ? QByteArray(message, size) : QByteArray();
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"NOTIFY_SOCKET"_s, QString::fromLocal8Bit(path));
    HomepageServer server(database_->url(), {}, environment);
    QVERIFY2(server.start(), qPrintable(server.errors()));
    QCOMPARE(received(), "READY=1"_ba);
    server.signal(SIGTERM);
    QCOMPARE(received(), "STOPPING=1"_ba);
    QCOMPARE(server.waitForExit(), 0);
}


void TestHomepageServer::metricsInPrometheusTextFormat()
{
    HomepageServer server(database_->url(), {u"--metrics-listen"_s, u"127.0.0.1:0"_s});
    QVERIFY2(server.start(), qPrintable(server.errors()));
    QVERIFY(server.metricsPort() != 0);
    server.get("/");
    server.get("/");
    server.get("/nothing");
    const QJsonObject mine = server.registerEntry(u"取り下げる"_s, codeFor(60)).json();
    const QString kept = QString::number(server.registerEntry(u"残る"_s, codeFor(61)).json()[u"id"_s].toInteger());
    server.registerEntry(u"残る"_s, codeFor(61));
    server.registerEntry(u"\u0007"_s, codeFor(62));
    QCOMPARE(request(server.port(), "POST", mine[u"withdraw"_s].toString().toLatin1()).status, 200);

    // Made by a command of its own, known to the server through the database.
    const Run hide = runHomepage({u"admin"_s, u"hide"_s, kept, u"--reason"_s, u"試し"_s, u"--database"_s, database_->url()});
    QVERIFY2(hide.exitCode == 0, qPrintable(hide.err));

    const Reply metrics = request(server.metricsPort(), "GET", "/metrics");
    QCOMPARE(metrics.status, 200);
    QCOMPARE(metrics.header("Content-Type"), "text/plain; version=0.0.4; charset=utf-8"_ba);
    const Exposition read = readExposition(metrics.body);
    QVERIFY2(read.fault.isEmpty(), qPrintable(read.fault + u'\n' + metrics.text()));
    // What each of the requests above counted, one sample of each kind.
    const std::pair<QString, double> counted[] = {
        {u"suiranjuku_http_requests_total{route=\"GET /\",status=\"200\"}"_s, 2},
        {u"suiranjuku_http_requests_total{route=\"other\",status=\"404\"}"_s, 1},   // no route: one label for all
        {u"suiranjuku_registrations_total{outcome=\"created\"}"_s, 2},
        {u"suiranjuku_registrations_total{outcome=\"repeated\"}"_s, 1},
        {u"suiranjuku_registrations_total{outcome=\"bad_name\"}"_s, 1},
        {u"suiranjuku_withdrawals_total"_s, 1},
        {u"suiranjuku_moderation_actions_total{action=\"hide\"}"_s, 1},
        {u"suiranjuku_kept_pages_total{source=\"kept\"}"_s, 1},
        {u"suiranjuku_database_errors_total"_s, 0},
        {u"suiranjuku_request_duration_seconds_count"_s, 8},   // every answer timed
    };
    for (const auto &[sample, value] : counted) {
        QVERIFY2(read.samples.contains(sample), qPrintable(sample + u'\n' + metrics.text()));
        QCOMPARE(read.samples.value(sample), value);
    }
    // Only GET /metrics, and only on its own address.
    QCOMPARE(request(server.metricsPort(), "GET", "/").status, 404);
    QCOMPARE(server.get("/metrics").status, 404);
}

void TestHomepageServer::healthWhenRegistrationsCannotBeWritten_data()
{
    QTest::addColumn<bool>("onPostgresql");
    QTest::newRow("a file past its size limit, as on a full disk") << false;
    QTest::newRow("a database server set read-only") << true;
}

// Guards against /healthz saying 200 while every registration fails: it used
// to ask only whether the database could be read.
void TestHomepageServer::healthWhenRegistrationsCannotBeWritten()
{
    QFETCH(bool, onPostgresql);
    if (onPostgresql != TestDatabase::onPostgresql())
        QSKIP("for the other kind of database");
    HomepageServer server(database_->url());
    // A write past the limit fails rather than kill the server: SIGXFSZ is
    // ignored in it as here when it starts.
    const auto signalBefore = std::signal(SIGXFSZ, SIG_IGN);
    server.launch();
    std::signal(SIGXFSZ, signalBefore);
    QVERIFY2(server.waitUntilListening(), qPrintable(server.errors()));
    QCOMPARE(server.registerEntry(u"前"_s, codeFor(60)).status, 201);
    QCOMPARE(server.get("/healthz").status, 200);

    const QString file = database_->url().sliced(u"sqlite:"_s.size());
    const auto writable = [&](bool yes) {
        if (onPostgresql)
            return TestDatabase::setReadOnly(!yes);
        // No file may grow past the database file as it is: its journal
        // (longer already) takes no commit, the file no checkpoint.
        const rlim_t size = rlim_t(QFileInfo(file).size());
        const rlimit limit{yes ? RLIM_INFINITY : size, RLIM_INFINITY};
        return prlimit(pid_t(server.pid()), RLIMIT_FSIZE, &limit, nullptr) == 0;
    };
    QVERIFY(writable(false));
    auto writableAgain = qScopeGuard([&] { writable(true); });
    // Known before a registration fails where the database can tell.
    if (onPostgresql)
        QTRY_COMPARE_WITH_TIMEOUT(server.get("/healthz").status, 503, 5000);
    QCOMPARE(server.registerEntry(u"後"_s, codeFor(61)).status, 503);
    QTRY_COMPARE_WITH_TIMEOUT(server.get("/healthz").status, 503, 5000);
    // Back as soon as a write goes through again.
    writableAgain.dismiss();
    QVERIFY(writable(true));
    QTRY_COMPARE_WITH_TIMEOUT(server.get("/healthz").status, 200, 5000);
    QCOMPARE(server.registerEntry(u"後"_s, codeFor(61)).status, 201);
}

QTEST_GUILESS_MAIN(TestHomepageServer)
#include "tst_homepageserver.moc"

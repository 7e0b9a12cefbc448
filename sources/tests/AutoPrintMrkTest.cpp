// The camera's print-order file: the accepted subset, the picture paths,
// and hostile files refused with a clear message.

#include "sources/dpof/AutoPrintMrk.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {
// What one parse gave: the tests expect mrk to be set on success, and to be null with a text in
// error when the file is refused.
struct TParsed {
    std::shared_ptr<IAutoPrintMrk> mrk;
    QString error;
};

// Feeds the text to the parser from memory. The file name matters even though nothing is opened
// under it: picture paths are resolved against its folder, here "media-1:/MISC". QBuffer works on
// the array it is given, so the local copy must live until TryLoadCreate() has returned.
TParsed parse(const QByteArray& text, const QString& fileName = QStringLiteral("media-1:/MISC/AUTPRINT.MRK"))
{
    QByteArray bytes = text;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TParsed result;
    TAutoPrintMrk::TryLoadCreate(fileName, buffer, result.mrk, &result.error);
    return result;
}

// A valid header without a job. On its own it must count as an empty file, which the table of bad
// files checks.
const QByteArray kHeader = "[HDR]\nGEN REV = 01.10\nGEN CRT = \"Camera\" -01.00\n";
} // namespace

TEST(Dpof, JobsInFileOrderWithPathsOnTheSameCard)
{
    const TParsed p = parse(kHeader
                            + "[JOB]\nPRT PID = 001\nPRT TYP = STD\nPRT QTY = 002\n"
                              "<IMG SRC = \"../DCIM/100ABCDE/IMG_0001.JPG\">\n"
                              "[JOB]\nPRT QTY = 1\nIMG SRC = ..\\DCIM\\100ABCDE\\IMG_0002.JPG\nimg src = x.jpg\n"
                              "[JOB]\nIMG SRC = a.jpg\nIMG SRC = ./b.jpg\nPRT QTY = 3\nPRT QTY = 4\n");
    // Must be an ASSERT: mrk is dereferenced in the next lines, and a null pointer would crash the
    // whole test program.
    ASSERT_TRUE(p.mrk) << p.error.toStdString();
    const auto& jobs = p.mrk->Jobs();
    ASSERT_EQ(jobs.size(), 3u);
    // "../" leaves MISC for the card's top folder; the quotes and the angle brackets are not part
    // of the path.
    EXPECT_EQ(jobs[0].fAbsPath, "media-1:/DCIM/100ABCDE/IMG_0001.JPG");
    // Leading zeros do not make the number octal or invalid: "002" is 2.
    EXPECT_EQ(jobs[0].fQty, 2);
    // Backslashes are read as separators. The later "img src = x.jpg" has no effect because names
    // are case-sensitive; otherwise the rule that the last one wins would give x.jpg.
    EXPECT_EQ(jobs[1].fAbsPath, "media-1:/DCIM/100ABCDE/IMG_0002.JPG");
    // The last of a repeated name wins; a plain name is beside the file.
    EXPECT_EQ(jobs[2].fAbsPath, "media-1:/MISC/b.jpg");
    EXPECT_EQ(jobs[2].fQty, 4);
    EXPECT_EQ(p.mrk->FileName(), "media-1:/MISC/AUTPRINT.MRK");
    EXPECT_FALSE(p.mrk->GetUsed());
}

TEST(Dpof, DiskPathsResolveOnTheCardAndByteOrderMarkAndLineEndsAreRead)
{
    // Mixes CR LF with a lone CR, writes "=" with and without spaces, and leaves the last line
    // without an end, so the final picture is lost if the parser waits for one.
    const TParsed p = parse("\xEF\xBB\xBF[JOB]\r\nPRT QTY = 1\r\nIMG SRC = ../DCIM/IMG_1.JPG\r[JOB]\rPRT QTY=1\rIMG SRC=c.jpg",
                            QStringLiteral("/media/u/CARD/MISC/autprint.mrk"));
    ASSERT_TRUE(p.mrk) << p.error.toStdString();
    ASSERT_EQ(p.mrk->Jobs().size(), 2u);
    EXPECT_EQ(p.mrk->Jobs()[0].fAbsPath, "/media/u/CARD/DCIM/IMG_1.JPG");
    EXPECT_EQ(p.mrk->Jobs()[1].fAbsPath, "/media/u/CARD/MISC/c.jpg");
}

// The path cases count steps from "media-1:/MISC". "DCIM/../../../x.jpg" goes one folder down and
// three up, so it ends one level above the card and must be refused, although it starts with a
// plain folder name.
TEST(Dpof, BadFilesGiveNoJobsAndAClearMessage)
{
    // 4294967297 is 2^32 + 1 and would turn into a valid 1 if cut to 32 bits, so the message must
    // show the full value. 99999999999999999999 does not even fit 64 bits and therefore gets the
    // message without a range.
    struct TCase {
        QByteArray text;
        // Only the beginning of the expected error, since the parser may append more, such as the
        // line number.
        QString message;
    } cases[] = {
        {kHeader, "Autprint.mrk is empty"},
        {"", "Autprint.mrk is empty"},
        {"[JOB]\nPRT QTY = 000\nIMG SRC = a.jpg\n",
         "Invalid value for 'PRT QTY', must be a valid integer in range 1-9999 (value: 0)"},
        {"[JOB]\nPRT QTY = 10000\nIMG SRC = a.jpg\n",
         "Invalid value for 'PRT QTY', must be a valid integer in range 1-9999 (value: 10000)"},
        {"[JOB]\nPRT QTY = 99999999999999999999\nIMG SRC = a.jpg\n",
         "Invalid value for 'PRT QTY', must be a valid integer (value: 99999999999999999999)"},
        {"[JOB]\nPRT QTY = 4294967297\nIMG SRC = a.jpg\n",
         "Invalid value for 'PRT QTY', must be a valid integer in range 1-9999 (value: 4294967297)"},
        {"[JOB]\nPRT QTY = abc\n", "Invalid value for 'PRT QTY', must be a valid integer (value: abc)"},
        // Only a whole number counts: nothing may follow its digits.
        {QByteArray("[JOB]\nIMG SRC = a.jpg\nPRT QTY = 5") + '\0' + "\n", "Invalid value for 'PRT QTY', must be a valid integer"},
        {"[JOB]\nIMG SRC = a.jpg\nPRT QTY = 5x\n", "Invalid value for 'PRT QTY', must be a valid integer (value: 5x)"},
        {"[JOB]\nIMG SRC = a.jpg\nPRT QTY = 0x5\n", "Invalid value for 'PRT QTY', must be a valid integer (value: 0x5)"},
        {"[JOB]\nIMG SRC = a.jpg\nPRT QTY = 1 2\n", "Invalid value for 'PRT QTY', must be a valid integer (value: 1 2)"},
        {"[JOB]\nIMG SRC = a.jpg\nPRT QTY = +\n", "Invalid value for 'PRT QTY', must be a valid integer (value: +)"},
        {"[JOB]\nPRT QTY = 2\n[JOB]\n", "Invalid [JOB] section"},
        {"[JOB\n", "Missing end character ']' on section line (syntax: [section name])"},
        {"[JOB]\n<IMG SRC = a.jpg\n", "Missing end character '>'"},
        {"[JOB]\nIMG SRC a.jpg\n", "Missing character '=' on definition line (syntax: var name=var value)"},
        // Pictures of another source, or anywhere on the computer.
        {"[JOB]\nPRT QTY = 1\nIMG SRC = ../../bt:/x.jpg\n",
         "Invalid value for 'IMG SRC', the picture must be on the same memory card (value: ../../bt:/x.jpg)"},
        {"[JOB]\nPRT QTY = 1\nIMG SRC = /etc/passwd\n",
         "Invalid value for 'IMG SRC', the picture must be on the same memory card (value: /etc/passwd)"},
        {"[JOB]\nPRT QTY = 1\nIMG SRC = \\\\server\\share\\x.jpg\n",
         "Invalid value for 'IMG SRC', the picture must be on the same memory card (value: \\\\server\\share\\x.jpg)"},
        {"[JOB]\nPRT QTY = 1\nIMG SRC = DCIM/../../../x.jpg\n",
         "Invalid value for 'IMG SRC', the picture must be on the same memory card (value: DCIM/../../../x.jpg)"},
        {"[JOB]\nPRT QTY = 1\nIMG SRC = " + QByteArray(5000, 'a') + "\n", "Line too long"},
        {"[JOB]\nPRT QTY = 1\nIMG SRC = a.jpg\n" + QByteArray(8 * 1024 * 1024, '\n'), "Autprint.mrk is too large"},
    };
    for (const TCase& c : cases) {
        const TParsed p = parse(c.text);
        // Cut to 80 bytes because one of the cases is more than 8 MB long.
        EXPECT_FALSE(p.mrk) << c.text.left(80).toStdString();
        EXPECT_TRUE(p.error.startsWith(c.message)) << p.error.toStdString() << " / " << c.message.toStdString();
    }
}

TEST(Dpof, TheErrorNamesItsLine)
{
    const TParsed p = parse("[HDR]\n\n\n\n\n\nbroken line\n");
    EXPECT_FALSE(p.mrk);
    EXPECT_TRUE(p.error.endsWith("(line no 7)")) << p.error.toStdString();
}

TEST(Dpof, TooManyJobsAreRefused)
{
    QByteArray text;
    // The "<=" is intended: it writes MaxJobs + 1 jobs, one more than allowed. Each job is valid
    // by itself, so their number is the reason for the refusal.
    for (int i = 0; i <= TAutoPrintMrk::MaxJobs; ++i)
        text += "[JOB]\nPRT QTY=1\nIMG SRC=a.jpg\n";
    const TParsed p = parse(text);
    EXPECT_FALSE(p.mrk);
    EXPECT_TRUE(p.error.startsWith("Autprint.mrk holds more than")) << p.error.toStdString();
}

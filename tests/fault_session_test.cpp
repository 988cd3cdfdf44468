// The real program under faults from outside: files it may not touch, a disk
// that fills, a kill in the middle of a run, hostile bytes, a log at the limit.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/program_runner.hpp"
#include "support/session_texts.hpp"

namespace meridox {
namespace {

using testing::dropRootInChild;
using testing::fileExists;
using testing::readFile;
using testing::RunOptions;
using testing::runProgram;
using testing::targetHeader;
using testing::TempDirectory;
using testing::writeFile;

// One page of a contest log as a station prints it: the header block, then
// six contacts that convert.
const std::string page =
    "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n"
    "                                                        QRG: 144 MHz\r\n"
    "Seite     : 1\r\n"
    "\r\n"
    "           |  Zeit |              | RST u. QSO Nummer |         | Punkte\r\n"
    "Datum      |  utc  | Rufzeichen   | gegeben | erhalt. | WW Loc. |   km\r\n"
    "------------------------------------------------------------------------\r\n" +
    std::string(
        "07.09.1996   14:03   QQ1ABC         59001     59003     JO40XP      325\r\n"
        "07.09.1996   14:07   QQ2CBA/P       59002     57011     JO54VC      663\r\n"
        "07.09.1996   14:12   QQ9XY          599003    599027    JN68TD      149\r\n"
        "07.09.1996   14:20   QQ5DEF         59004     59102     JN48TD      150\r\n"
        "07.09.1996   14:31   QQ3MM/M        55005     53008     JN58WD      19\r\n"
        "07.09.1996   14:38   QQ4KL          59006     59041     JN59TD      112\r\n");
constexpr int pageItems = 13;
constexpr int pageContacts = 6;
const std::string pageContactLines = page.substr(page.find("07.09.1996"));

const std::string pageRecords =
    "19960907;1403;QQ1ABC;59;1;59;3;;JO40XP;303;337;;;;\r\n"
    "19960907;1407;QQ2CBA/P;59;2;57;11;;JO54VC;663;1;;;;\r\n"
    "19960907;1412;QQ9XY;599;3;599;27;;JN68TD;149;89;;;;\r\n"
    "19960907;1420;QQ5DEF;59;4;59;102;;JN48TD;149;269;;;;\r\n"
    "19960907;1431;QQ3MM/M;55;5;53;8;;JN58WD;19;0;;;;\r\n"
    "19960907;1438;QQ4KL;59;6;59;41;;JN59TD;112;0;;;;\r\n";

std::string repeated(const std::string& text, int count)
{
    std::string out;
    out.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

// What a complete run writes for `pages` pages.
std::string targetOfPages(int pages)
{
    return targetHeader + repeated(pageRecords, pages);
}

bool endsInWholeLine(const std::string& text)
{
    return text.empty() || (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Makes a directory usable by the unprivileged user the program may run as.
void openToAll(const std::string& path)
{
    ASSERT_EQ(chmod(path.c_str(), 0777), 0);
}

TEST(FaultSession, FilesThatMayNotBeUsedGiveTheFileMessageAndStayAsTheyWere)
{
    struct Case {
        const char* what;
        const char* source;
        const char* target;
    };
    // sub is a directory, locked.log and locked.dat are readable/writable by no one
    // but their owner, and the program runs without root's rights.
    const Case cases[] = {
        {"source is a directory", "sub", "b.dat"},
        {"source may not be read", "locked.log", "b.dat"},
        {"target is a directory", "a.log", "sub"},
        {"target may not be written", "a.log", "locked.dat"},
        {"target directory missing", "a.log", "none/b.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDirectory dir;
        openToAll(dir.path());
        // A copy of the program beside the files, in case the build lies
        // where the unprivileged user cannot go.
        const std::string binary = dir.file("meridox");
        std::filesystem::copy_file(MERIDOX_BINARY, binary);
        if (!testing::unprivilegedCanRun(binary, dir.path())) {
            GTEST_SKIP() << "an unprivileged user cannot reach " << dir.path();
        }
        writeFile(dir.file("a.log"), page);
        writeFile(dir.file("locked.log"), page);
        writeFile(dir.file("locked.dat"), "precious\r\n");
        ASSERT_EQ(chmod(dir.file("locked.log").c_str(), 0200), 0);
        ASSERT_EQ(chmod(dir.file("locked.dat").c_str(), 0444), 0);
        ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0777), 0);
        RunOptions options;
        options.inChild = dropRootInChild;
        options.binary = binary;

        const auto run = runProgram({c.source, c.target}, "\n\n", dir.path(), options);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_TRUE(contains(run.output, std::string("Dateie(n) ") + c.source +
                                             " nicht gefunden und/oder " + c.target +
                                             " nicht generierbar!\n"))
            << run.output;
        EXPECT_EQ(readFile(dir.file("a.log")), page);
        EXPECT_EQ(readFile(dir.file("locked.dat")), "precious\r\n");
        // A source that cannot be read leaves the target uncreated.
        EXPECT_FALSE(fileExists(dir.file("b.dat")));
    }
}

TEST(FaultSession, ClosedStandardDescriptorsAreNoFilesToTalkTo)
{
    struct Case {
        const char* what;
        void (*inChild)();
        int exitStatus;
        std::string target;
    };
    // With all three closed, the first files opened took their numbers: the
    // program read its own screen output as keys.
    const Case cases[] = {
        {"output and error closed", [] { close(STDOUT_FILENO), close(STDERR_FILENO); }, 0,
         targetOfPages(1)},
        {"all closed", [] { close(STDIN_FILENO), close(STDOUT_FILENO), close(STDERR_FILENO); }, 3,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDirectory dir;
        writeFile(dir.file("a.log"), page);
        RunOptions options;
        options.inChild = c.inChild;
        const auto run = runProgram({"a.log", "b.dat"}, "\n\n", dir.path(), options);
        EXPECT_EQ(run.exitStatus, c.exitStatus);
        EXPECT_EQ(readFile(dir.file("b.dat")), c.target);
    }
}

// A file system of 64 KiB, mounted for the test; needs root's rights.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const std::string& path) : path_(path)
    {
        mounted_ = mkdir(path.c_str(), 0755) == 0 &&
                   mount("meridox-test", path.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallFileSystem()
    {
        if (mounted_) {
            umount(path_.c_str());
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    [[nodiscard]] bool mounted() const { return mounted_; }

private:
    std::string path_;
    bool mounted_ = false;
};

// The target takes a part of the log and then no more; what it holds must be
// whole lines, each as a complete run writes it.
void expectCutTarget(const std::string& target, const std::string& complete)
{
    EXPECT_GT(target.size(), targetHeader.size());
    EXPECT_LT(target.size(), complete.size());
    EXPECT_TRUE(endsInWholeLine(target));
    EXPECT_EQ(complete.compare(0, target.size(), target), 0);
}

// Output read and dropped: a long run's transcript is of no interest.
const RunOptions quietly{{}, false, {}};

constexpr int pagesPastTheSpace = 2000;  // about 200 KB of target

TEST(FaultSession, FullFileSystemEndsWithAMessageAndKeepsWholeLines)
{
    const TempDirectory dir;
    const SmallFileSystem small(dir.file("small"));
    if (!small.mounted()) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    const std::string source = repeated(page, pagesPastTheSpace);
    writeFile(dir.file("a.log"), source);
    const auto run = runProgram({"a.log", "small/b.dat"}, "\n\n", dir.path(), quietly);
    EXPECT_EQ(run.exitStatus, 2);
    expectCutTarget(readFile(dir.file("small/b.dat")), targetOfPages(pagesPastTheSpace));
    EXPECT_EQ(readFile(dir.file("a.log")), source);

    const auto shown = runProgram({"a.log", "small/c.dat"}, "\n\n", dir.path());
    // The message is broken at the 80th column, as on the screen.
    EXPECT_TRUE(contains(shown.output,
                         "Fehler: small/c.dat nicht vollständig geschrieben "
                         "(kein Platz mehr auf dem Daten\nträger)\n"))
        << shown.output.substr(shown.output.size() -
                               std::min<std::size_t>(300, shown.output.size()));
    // The summary and the closing line, as after any conversion.
    EXPECT_TRUE(shown.output.ends_with(" Fehlermeldung\n\nEnde des Programms\n"));
}

// Logs of many on a disk that fills: the first keeps what fitted, the later
// ones leave no data file behind that a rerun would refuse as existing.
TEST(FaultSession, LogsOnAFullDiskLeaveNoEmptyDataFiles)
{
    const TempDirectory dir;
    const SmallFileSystem small(dir.file("small"));
    if (!small.mounted()) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    writeFile(dir.file("small/07099601.log"), repeated(page, 55));
    writeFile(dir.file("small/08099601.log"), page);
    writeFile(dir.file("small/09099601.log"), page);
    RunOptions options;
    options.captureError = true;
    const auto run = runProgram({"small/07099601.log", "small/08099601.log", "small/09099601.log"},
                                "", dir.path(), options);
    EXPECT_EQ(run.exitStatus, 2);
    expectCutTarget(readFile(dir.file("small/ZV960907.DAT")), targetOfPages(55));
    EXPECT_FALSE(fileExists(dir.file("small/ZV960908.DAT")));
    EXPECT_FALSE(fileExists(dir.file("small/ZV960909.DAT")));
    const std::string full = ": kein Platz mehr auf dem Datenträger\n";
    EXPECT_EQ(run.errorOutput, "meridox: small/ZV960907.DAT" + full +
                                   "meridox: small/ZV960908.DAT" + full +
                                   "meridox: small/ZV960909.DAT" + full);
    // Each log's summary, named, and the closing line.
    EXPECT_TRUE(contains(run.output,
                         "\nsmall/08099601.log: 0 Datensätze geschrieben, 1 "
                         "Fehlermeldung\n"))
        << run.output;
    EXPECT_TRUE(
        run.output.ends_with("\nsmall/09099601.log: 0 Datensätze geschrieben, 1 "
                             "Fehlermeldung\n\nEnde des Programms\n"))
        << run.output;
}

TEST(FaultSession, FileSizeLimitEndsWithAMessageAndKeepsWholeLines)
{
    const TempDirectory dir;
    const std::string source = repeated(page, pagesPastTheSpace);
    writeFile(dir.file("a.log"), source);
    RunOptions options;
    // An odd limit, so that it falls inside a line. SIGXFSZ as a shell's
    // ulimit leaves it: its default action would kill the program.
    options.inChild = [] {
        const rlimit limit{65543, 65543};
        signal(SIGXFSZ, SIG_DFL);
        setrlimit(RLIMIT_FSIZE, &limit);
    };
    options.captureError = true;
    const auto run = runProgram({"a.log", "b.dat"}, "\n\n", dir.path(), options);
    EXPECT_EQ(run.endingSignal, 0);
    // The screen gives the reason that standard error gives.
    EXPECT_EQ(run.errorOutput, "meridox: b.dat: Datei zu groß\n");
    EXPECT_EQ(run.exitStatus, 2);
    const std::string target = readFile(dir.file("b.dat"));
    const std::string complete = targetOfPages(pagesPastTheSpace);
    expectCutTarget(target, complete);
    // The record that failed is the last line shown before the message: what
    // the run showed after it, while it waited to be written, was taken back.
    const std::string failed =
        complete.substr(target.size(), complete.find("\r\n", target.size()) - target.size());
    long records = -2;  // the header's two lines
    for (std::size_t end = target.find("\r\n"); end != std::string::npos;
         end = target.find("\r\n", end + 2)) {
        ++records;
    }
    EXPECT_TRUE(run.output.ends_with("\n" + failed +
                                     "\nFehler: b.dat nicht vollständig geschrieben (Datei zu "
                                     "groß)\n" +
                                     std::to_string(records) +
                                     " Datensätze geschrieben, 1 Fehlermeldung\n\nEnde des "
                                     "Programms\n"))
        << run.output.substr(run.output.size() - std::min<std::size_t>(300, run.output.size()));
    EXPECT_EQ(readFile(dir.file("a.log")), source);
}

TEST(FaultSession, KilledInTheMiddleLeavesOnlyWholeLines)
{
    const TempDirectory dir;
    constexpr int pages = 10000;
    writeFile(dir.file("a.log"), repeated(page, pages));
    writeFile(dir.file("keys"), "\n\n");
    const pid_t pid = testing::startProgram({"a.log", "b.dat"}, dir.file("keys"), dir.path());
    // Kill when about a third is written; the kill may land anywhere in a line.
    constexpr std::size_t killAfterBytes = 1000000;
    struct stat info {};
    for (int tries = 0; tries < 600000; ++tries) {
        if (stat(dir.file("b.dat").c_str(), &info) == 0 &&
            static_cast<std::size_t>(info.st_size) > killAfterBytes) {
            break;
        }
        usleep(100);
    }
    kill(pid, SIGKILL);
    const int status = testing::waitForProgram(pid);
    const std::string target = readFile(dir.file("b.dat"));
    std::printf("killed after %zu bytes, status %d\n", target.size(), status);
    const std::string complete = targetOfPages(pages);
    EXPECT_TRUE(endsInWholeLine(target));
    EXPECT_EQ(complete.compare(0, target.size(), target), 0);
    if (status == 0) {
        EXPECT_EQ(target, complete);  // the run was done before the kill came
    }
}

TEST(FaultSession, ControlBytesFromTheLogReachTheScreenAsGlyphs)
{
    const TempDirectory dir;
    const std::string hostile =
        "07.09.1996   14:03   QQ1\x1b[2J\a\x9b\x0f"
        "E         59001     59003     JO40XP      325";
    writeFile(dir.file("a.log"), page.substr(0, page.find("07.09")) + hostile + "\r\n");
    const auto run = runProgram({"a.log", "b.dat"}, "\n\n", dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    // ESC, BEL, CSI and SI as their code page 437 glyphs.
    EXPECT_TRUE(contains(run.output,
                         "QQ1\u2190[2J\u2022\u00a2\u263c"
                         "E"))
        << run.output;
    EXPECT_EQ(run.output.find_first_of(std::string("\x1b\a\x0f\r", 4)), std::string::npos);
    // The data file gets no control byte: the contact is refused, and said so.
    EXPECT_TRUE(contains(run.output, "\nFehler: Feld mit Steuerzeichen, QSO nicht übernommen\n"))
        << run.output;
    EXPECT_EQ(readFile(dir.file("b.dat")).find("QQ1"), std::string::npos);
}

TEST(FaultSession, LogAtTheItemLimitConvertsWhollyInLittleMemory)
{
    // A page's header block, then contacts up to exactly 200000 items.
    constexpr int items = 200000;
    constexpr int contacts = items - (pageItems - pageContacts);
    const std::string header = page.substr(0, page.find("07.09"));
    const auto logOf = [&](int count) {
        std::string log = header + repeated(pageContactLines, count / pageContacts);
        const std::string& lines = pageContactLines;
        std::size_t end = 0;
        for (int i = 0; i < count % pageContacts; ++i) {
            end = lines.find("\r\n", end) + 2;
        }
        return log + lines.substr(0, end);
    };
    const auto recordsOf = [&](int count) {
        std::string records = targetHeader + repeated(pageRecords, count / pageContacts);
        std::size_t end = 0;
        for (int i = 0; i < count % pageContacts; ++i) {
            end = pageRecords.find("\r\n", end) + 2;
        }
        return records + pageRecords.substr(0, end);
    };

    const TempDirectory dir;
    writeFile(dir.file("small.log"), logOf(1000));
    writeFile(dir.file("large.log"), logOf(contacts));
    writeFile(dir.file("over.log"), logOf(contacts + 1));
    const auto small = runProgram({"small.log", "small.dat"}, "\n\n", dir.path(), quietly);
    const auto large = runProgram({"large.log", "large.dat"}, "\n\n", dir.path());
    EXPECT_EQ(large.exitStatus, 0);
    EXPECT_EQ(readFile(dir.file("large.dat")), recordsOf(contacts));
    EXPECT_FALSE(contains(large.output, "Fehler: "));
    // The last item is the last pass, so there is no end-of-file line.
    EXPECT_TRUE(large.output.ends_with("\n\nEnde des Programms\n"));

    // One contact more: all but that one, and a word about it.
    const auto over = runProgram({"over.log", "over.dat"}, "\n\n", dir.path());
    EXPECT_EQ(over.exitStatus, 4);
    EXPECT_EQ(readFile(dir.file("over.dat")), recordsOf(contacts));
    EXPECT_TRUE(contains(over.output,
                         "Fehler: mehr als 200000 Einträge, Rest von over.log nicht gelesen\n"));

#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers keep freed memory; no measure of the program's own";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizers keep freed memory; no measure of the program's own";
#endif
#endif
    EXPECT_EQ(small.exitStatus, 0);
    EXPECT_LT(large.peakResidentKiB - small.peakResidentKiB, 1024)
        << small.peakResidentKiB << " KiB for 1000 contacts, " << large.peakResidentKiB
        << " KiB for " << contacts;
}

}  // namespace
}  // namespace meridox

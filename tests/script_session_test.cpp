// The real program started from a script: options, many logs by the naming
// rule, errors on standard error. No keyboard: standard input is closed, so a
// prompt that should not come ends the run with status 3.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_runner.hpp"
#include "support/session_texts.hpp"

namespace meridox {
namespace {

using testing::examples;
using testing::fileExists;
using testing::readFile;
using testing::runProgram;
using testing::sampleLog;
using testing::sampleTarget;
using testing::TempDirectory;
using testing::writeFile;

// The sample's target with another scoring group in its header.
std::string sampleTargetWithGroup(char letter)
{
    std::string target = sampleTarget;
    target.replace(target.find("Wertungsgr. C\r\nC;"), 17,
                   std::string("Wertungsgr. ") + letter + "\r\n" + letter + ";");
    return target;
}

// What the sample's conversion shows, from its first contact line to its
// summary; summaryName: the name that the summary begins with (a log of many).
std::string sampleConversion(const std::string& log, const std::string& summaryName = "")
{
    return "07.09.1996   14:03   QQ1ABC         59001     59003     JO40XP      325\n"
           "19960907;1403;QQ1ABC;59;1;59;3;;JO40XP;303;337;;;;\n"
           "07.09.1996   14:07   QQ2CBA/P       59002     57011     JO54VC      663\n"
           "19960907;1407;QQ2CBA/P;59;2;57;11;;JO54VC;663;1;;;;\n"
           "07.09.1996   14:12   QQ9XY          599003    599027    JN68TD      149\n"
           "19960907;1412;QQ9XY;599;3;599;27;;JN68TD;149;89;;;;\n"
           "07.09.1996   14:20   QQ5DEF         59004     59102     JN48TD      150\n"
           "19960907;1420;QQ5DEF;59;4;59;102;;JN48TD;149;269;;;;\n"
           "07.09.1996   14:31   QQ3MM/M        55005     53008     JN58WD      19\n"
           "19960907;1431;QQ3MM/M;55;5;53;8;;JN58WD;19;0;;;;\n"
           "07.09.1996   14:38   QQ4KL          59006     59041     JN59TD      112\n"
           "19960907;1438;QQ4KL;59;6;59;41;;JN59TD;112;0;;;;\n"
           "07.09.1996   15:02   QQ6GH          59007     59213     IN98FD      975\n"
           "19960907;1502;QQ6GH;59;7;59;213;;IN98FD;976;265;;;;\n"
           "07.09.1996   15:15   QQ7RST         57008     55016     JO59SO      1274\n"
           "19960907;1515;QQ7RST;57;8;55;16;;JO59SO;1274;360;;;;\n"
           "07.09.1996   15:22   QQ8ZZ          59009     59077     JN57TD      112\n"
           "19960907;1522;QQ8ZZ;59;9;59;77;;JN57TD;112;180;;;;\n"
           "07.09.1996   15:40   QQ1QRP         51010     52003     JN58QD      19\n"
           "19960907;1540;QQ1QRP;51;10;52;3;;JN58QD;19;180;;;;\n"
           "07.09.1996   15:47   QQ2LONG        59011     59005     JO40XP      325.5\n"
           "Fehler: kein call gefunden\n"
           "07.09.1996   15:58   QQ3NOQRB       59012     59019     JO54VC\n"
           "Fehler: kein QRB gefunden\n"
           "08.09.1996   00:04   QQ4SMALL       59013     59001     jn68td      149\n"
           "Fehler: keinen Locator gefunden\n"
           "08.09.1996   00:15   QQ5LAST        599014    599088    JN58TE      5\n"
           "19960908;0015;QQ5LAST;599;14;599;88;;JN58TE;5;0;;;;\n"
           "Datei " +
           log + " zu Ende\n" + (summaryName.empty() ? "" : summaryName + ": ") +
           "11 Datensätze geschrieben, 3 Fehlermeldungen\n";
}

// -q: each "Fehler: " line after the contact line it belongs to, and the summary.
const std::string quietSample =
    "07.09.1996   15:47   QQ2LONG        59011     59005     JO40XP      325.5\n"
    "Fehler: kein call gefunden\n"
    "07.09.1996   15:58   QQ3NOQRB       59012     59019     JO54VC\n"
    "Fehler: kein QRB gefunden\n"
    "08.09.1996   00:04   QQ4SMALL       59013     59001     jn68td      149\n"
    "Fehler: keinen Locator gefunden\n";
const std::string quietSummary = "11 Datensätze geschrieben, 3 Fehlermeldungen\n";

// One log of many: its confirmation line, its conversion, its summary.
std::string batchBlock(const std::string& log, const std::string& dataFile)
{
    return log + " wird in " + dataFile + " konvertiert!\n" + sampleConversion(log, log) + "\n";
}

std::string twoNamesRun(const std::string& source, const std::string& target)
{
    return source + " wird in " + target + " konvertiert!\nGelesen wird von    " + source +
           "\nGeschrieben wird in " + target + "\n\n" + sampleConversion(source) +
           "\nEnde des Programms\n";
}

const std::string theEnd = "Ende des Programms\n";
const std::string oldData = "old data\r\n";

struct ScriptCase {
    const char* what;
    std::vector<std::string> arguments;
    // Files in the working directory before the run: the sample log under
    // each name, and data files with oldData.
    std::vector<std::string> logs;
    std::vector<std::string> oldDataFiles;
    int exitStatus;
    std::string output;
    std::string errorOutput;
    // Files after the run and what they hold; every other file there must be
    // one that was there before.
    std::vector<std::pair<std::string, std::string>> files;
};

// The program with standard input closed and standard error taken apart.
testing::ProgramRun runFromScript(const std::vector<std::string>& arguments,
                                  const std::string& directory)
{
    testing::RunOptions options;
    options.captureError = true;
    return runProgram(arguments, "", directory, options);
}

void runCase(const ScriptCase& c)
{
    SCOPED_TRACE(c.what);
    const TempDirectory dir;
    ASSERT_EQ(mkdir(dir.file("logs").c_str(), 0755), 0);
    for (const auto& log : c.logs) {
        writeFile(dir.file(log), sampleLog);
    }
    for (const auto& dataFile : c.oldDataFiles) {
        writeFile(dir.file(dataFile), oldData);
    }
    const auto run = runFromScript(c.arguments, dir.path());
    EXPECT_EQ(run.exitStatus, c.exitStatus);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.errorOutput, c.errorOutput);
    std::size_t expectedCount = c.logs.size() + c.oldDataFiles.size() + 1;  // logs/
    for (const auto& [name, content] : c.files) {
        EXPECT_EQ(readFile(dir.file(name)), content) << name;
        bool before = false;
        for (const auto& old : c.oldDataFiles) {
            before = before || old == name;
        }
        expectedCount += before ? 0 : 1;
    }
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
        count += entry.path().filename() == "logs" ? 1 : 0;
        count += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(count, expectedCount) << "no other file made";
}

template <std::size_t count>
void runCases(const ScriptCase (&cases)[count])
{
    for (const auto& c : cases) {
        runCase(c);
    }
}

TEST(ScriptSession, TwoNamesWithOptions)
{
    const ScriptCase cases[] = {
        {"-g: no help screen, no prompt",
         {"-g", "C", "07099601.log", "a.dat"},
         {"07099601.log"},
         {},
         0,
         twoNamesRun("07099601.log", "a.dat"),
         "",
         {{"a.dat", sampleTarget}}},
        {"--group= in small letters, the old file replaced as before",
         {"--group=e", "07099601.log", "a.dat"},
         {"07099601.log"},
         {"a.dat"},
         0,
         twoNamesRun("07099601.log", "a.dat"),
         "",
         {{"a.dat", sampleTargetWithGroup('E')}}},
        {"-q",
         {"-q", "-gc", "07099601.log", "a.dat"},
         {"07099601.log"},
         {},
         0,
         quietSample + quietSummary,
         "",
         {{"a.dat", sampleTarget}}},
        {"-- before a name that begins with -",
         {"-g", "C", "--", "-a.log", "-b.dat"},
         {"-a.log"},
         {},
         0,
         twoNamesRun("-a.log", "-b.dat"),
         "",
         {{"-b.dat", sampleTarget}}},
        {"a missing source",
         {"-g", "C", "missing.log", "a.dat"},
         {},
         {},
         1,
         "missing.log wird in a.dat konvertiert!\nGelesen wird von    missing.log\n"
         "Geschrieben wird in a.dat\n\n"
         "Dateie(n) missing.log nicht gefunden und/oder a.dat nicht generierbar!\n",
         "meridox: missing.log: nicht gefunden\n",
         {}},
        {"one name that is no log",
         {"-g", "C", "notes"},
         {},
         {},
         1,
         "notes wird in  konvertiert!\nGelesen wird von    notes\nGeschrieben wird in \n\n"
         "Dateinamen notes und  nicht gültig!\n\n" +
             theEnd,
         "meridox: notes: Ziel fehlt\n",
         {}},
        {"an empty name, named as ''",
         {"-g", "C", "", "a.dat"},
         {},
         {},
         1,
         " wird in a.dat konvertiert!\nGelesen wird von    \nGeschrieben wird in a.dat\n\n"
         "Dateinamen  und a.dat nicht gültig!\n\n" +
             theEnd,
         "meridox: '': Name zu kurz\n",
         {}},
        {"an empty target, named as '' and not as missing",
         {"-g", "C", "07099601.log", ""},
         {"07099601.log"},
         {},
         1,
         "07099601.log wird in  konvertiert!\nGelesen wird von    07099601.log\n"
         "Geschrieben wird in \n\n"
         "Dateinamen 07099601.log und  nicht gültig!\n\n" +
             theEnd,
         "meridox: '': Name zu kurz\n",
         {}},
        {"three names, not all logs",
         {"-g", "C", "07099601.log", "a.dat", "b.dat"},
         {"07099601.log"},
         {},
         1,
         "07099601.log wird in a.dat b.dat konvertiert!\nGelesen wird von    07099601.log\n"
         "Geschrieben wird in a.dat b.dat\n\n"
         "Dateinamen 07099601.log und a.dat b.dat nicht gültig!\n\n" +
             theEnd,
         "meridox: b.dat: mehr als zwei Namen\n",
         {}},
    };
    runCases(cases);
}

TEST(ScriptSession, ManyLogsByTheNamingRule)
{
    const ScriptCase cases[] = {
        {"one log, the group from ww",
         {"07099601.log"},
         {"07099601.log"},
         {},
         0,
         batchBlock("07099601.log", "ZV960907.DAT") + theEnd,
         "",
         {{"ZV960907.DAT", sampleTarget}}},
        {"two days, each its group, one in a directory of its own",
         {"07099601.log", "logs/08099603.LOG"},
         {"07099601.log", "logs/08099603.LOG"},
         {},
         0,
         batchBlock("07099601.log", "ZV960907.DAT") +
             batchBlock("logs/08099603.LOG", "logs/ZV960908.DAT") + theEnd,
         "",
         {{"ZV960907.DAT", sampleTarget}, {"logs/ZV960908.DAT", sampleTargetWithGroup('E')}}},
        {"-g for every log",
         {"-g", "n", "07099601.log", "08099603.log"},
         {"07099601.log", "08099603.log"},
         {},
         0,
         batchBlock("07099601.log", "ZV960907.DAT") + batchBlock("08099603.log", "ZV960908.DAT") +
             theEnd,
         "",
         {{"ZV960907.DAT", sampleTargetWithGroup('N')},
          {"ZV960908.DAT", sampleTargetWithGroup('N')}}},
        {"two logs of one day: the second never replaces the first",
         {"-f", "07099601.log", "07099602.log"},
         {"07099601.log", "07099602.log"},
         {},
         1,
         batchBlock("07099601.log", "ZV960907.DAT") +
             "ZV960907.DAT in diesem Lauf schon geschrieben, 07099602.log nicht konvertiert\n\n" +
             theEnd,
         "meridox: 07099602.log: ZV960907.DAT in diesem Lauf schon geschrieben, nicht "
         "konvertiert\n",
         {{"ZV960907.DAT", sampleTarget}}},
        {"an existing data file is kept",
         {"07099601.log", "08099601.log"},
         {"07099601.log", "08099601.log"},
         {"ZV960907.DAT"},
         1,
         "ZV960907.DAT gibt es schon, 07099601.log nicht konvertiert (-f ersetzt es)\n\n" +
             batchBlock("08099601.log", "ZV960908.DAT") + theEnd,
         "meridox: 07099601.log: ZV960907.DAT gibt es schon, nicht konvertiert (-f ersetzt es)\n",
         {{"ZV960907.DAT", oldData}, {"ZV960908.DAT", sampleTarget}}},
        {"an existing data file in other case is kept as well",
         {"07099601.log"},
         {"07099601.log"},
         {"zv960907.dat"},
         1,
         "ZV960907.DAT gibt es schon, 07099601.log nicht konvertiert (-f ersetzt es)\n\n" + theEnd,
         "meridox: 07099601.log: ZV960907.DAT gibt es schon, nicht konvertiert (-f ersetzt es)\n",
         {{"zv960907.dat", oldData}}},
        {"-f replaces an existing data file",
         {"--force", "07099601.log"},
         {"07099601.log"},
         {"ZV960907.DAT"},
         0,
         batchBlock("07099601.log", "ZV960907.DAT") + theEnd,
         "",
         {{"ZV960907.DAT", sampleTarget}}},
        {"a log name outside the rule, the others still converted",
         {"gpl.log", "07099601.log", "32099601.log"},
         {"gpl.log", "07099601.log", "32099601.log"},
         {},
         1,
         "gpl.log folgt nicht der Namensregel ddmmyyww.log, nicht konvertiert\n\n" +
             batchBlock("07099601.log", "ZV960907.DAT") +
             "32099601.log folgt nicht der Namensregel ddmmyyww.log, nicht konvertiert\n\n" +
             theEnd,
         "meridox: gpl.log: Name nicht nach der Regel ddmmyyww.log\n"
         "meridox: 32099601.log: Name nicht nach der Regel ddmmyyww.log\n",
         {{"ZV960907.DAT", sampleTarget}}},
        {"ww without a group",
         {"07099621.log"},
         {"07099621.log"},
         {},
         1,
         "07099621.log: Wertungsgruppe 21 ohne Zorvik-Buchstaben, nicht konvertiert (-g)\n\n" +
             theEnd,
         "meridox: 07099621.log: Wertungsgruppe 21 ohne Zorvik-Buchstaben (-g gibt ihn an)\n",
         {}},
        {"ww without a group, but -g",
         {"-g", "C", "07099621.log"},
         {"07099621.log"},
         {},
         0,
         batchBlock("07099621.log", "ZV960907.DAT") + theEnd,
         "",
         {{"ZV960907.DAT", sampleTarget}}},
        {"a missing log, then one converted",
         {"09099601.log", "07099601.log"},
         {"07099601.log"},
         {},
         1,
         "09099601.log wird in ZV960909.DAT konvertiert!\n"
         "Dateie(n) 09099601.log nicht gefunden und/oder ZV960909.DAT nicht generierbar!\n\n" +
             batchBlock("07099601.log", "ZV960907.DAT") + theEnd,
         "meridox: 09099601.log: nicht gefunden\n",
         {{"ZV960907.DAT", sampleTarget}}},
        {"-q: only the Fehler lines and the summaries",
         {"-q", "07099601.log", "gpl.log", "08099603.log"},
         {"07099601.log", "gpl.log", "08099603.log"},
         {},
         1,
         quietSample + "07099601.log -> ZV960907.DAT: " + quietSummary + quietSample +
             "08099603.log -> ZV960908.DAT: " + quietSummary,
         "meridox: gpl.log: Name nicht nach der Regel ddmmyyww.log\n",
         {{"ZV960907.DAT", sampleTarget}, {"ZV960908.DAT", sampleTargetWithGroup('E')}}},
    };
    runCases(cases);
}

TEST(ScriptSession, CommandLinesRefusedAtOnce)
{
    const ScriptCase cases[] = {
        {"an unknown short option",
         {"-v"},
         {},
         {},
         64,
         "",
         "meridox: -v: unbekannte Option (Hilfe: meridox --help)\n",
         {}},
        {"an unknown long option",
         {"--helpp"},
         {},
         {},
         64,
         "",
         "meridox: --helpp: unbekannte Option (Hilfe: meridox --help)\n",
         {}},
        {"an unknown option after the names",
         {"07099601.log", "a.dat", "-x"},
         {"07099601.log"},
         {},
         64,
         "",
         "meridox: -x: unbekannte Option (Hilfe: meridox --help)\n",
         {}},
        {"control bytes in an unknown option, shown as glyphs",
         {"-x\x1b]0;pwn\x07"},
         {},
         {},
         64,
         "",
         "meridox: -x←]0;pwn•: unbekannte Option (Hilfe: meridox --help)\n",
         {}},
        {"-h beside a name",
         {"-h", "a.dat"},
         {},
         {},
         64,
         "",
         "meridox: -h: unbekannte Option (Hilfe: meridox --help)\n",
         {}},
        {"a bad group letter",
         {"-g", "z", "07099601.log"},
         {"07099601.log"},
         {},
         64,
         "",
         "meridox: z: keine Wertungsgruppe A bis N (Hilfe: meridox --help)\n",
         {}},
        {"a group letter missing",
         {"07099601.log", "--group"},
         {"07099601.log"},
         {},
         64,
         "",
         "meridox: --group: Wertungsgruppe fehlt (Hilfe: meridox --help)\n",
         {}},
        {"a value for -f",
         {"--force=1", "07099601.log"},
         {"07099601.log"},
         {},
         64,
         "",
         "meridox: --force=1: Option ohne Wert (Hilfe: meridox --help)\n",
         {}},
    };
    runCases(cases);
}

// A log whose data file cannot be used is refused; the next one still gets
// its turn, and the status is that of the first. -f cannot replace a directory.
TEST(ScriptSession, AFailedLogLeavesTheOthersTheirTurn)
{
    const TempDirectory dir;
    writeFile(dir.file("07099601.log"), sampleLog);
    writeFile(dir.file("08099601.log"), sampleLog);
    ASSERT_EQ(mkdir(dir.file("ZV960907.DAT").c_str(), 0755), 0);
    testing::RunOptions options;
    options.captureError = true;
    const auto run = runProgram({"-f", "07099601.log", "08099601.log"}, "", dir.path(), options);
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.output, "ZV960907.DAT ist ein Verzeichnis, 07099601.log nicht konvertiert\n\n" +
                              batchBlock("08099601.log", "ZV960908.DAT") + theEnd);
    EXPECT_EQ(run.errorOutput,
              "meridox: 07099601.log: ZV960907.DAT ist ein Verzeichnis, nicht konvertiert\n");
    EXPECT_EQ(readFile(dir.file("ZV960908.DAT")), sampleTarget);
}

// With -f, a log that leaves its data file as it was (no header, UTF-16)
// has not written it: the next log of that day still may.
TEST(ScriptSession, ADataFileLeftAsItWasIsNotCountedAsWritten)
{
    const TempDirectory dir;
    writeFile(dir.file("07099601.log"), "no header here\r\n");
    writeFile(dir.file("07099602.log"), sampleLog);
    writeFile(dir.file("07099603.log"), std::string("\xff\xfeR\0u\0f\0", 8));
    writeFile(dir.file("ZV960907.DAT"), oldData);
    const auto run =
        runFromScript({"-q", "-f", "07099601.log", "07099603.log", "07099602.log"}, dir.path());
    EXPECT_EQ(run.exitStatus, 5);
    EXPECT_EQ(readFile(dir.file("ZV960907.DAT")), sampleTarget);
    EXPECT_EQ(run.errorOutput,
              "meridox: 07099601.log: keine Kopfzeile gefunden\n"
              "meridox: 07099603.log: UTF-16-Text, nichts konvertiert\n");
}

// -g without names: the dialogue from the directory question on, no help
// screen and no scoring-group prompt.
TEST(ScriptSession, GroupOptionShortensTheDialogue)
{
    const TempDirectory dir;
    writeFile(dir.file("07099601.log"), sampleLog);
    const auto run = runProgram({"-g", "e"}, "\n07099601\nZV960907\n", dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output.rfind("Pfad angeben z.B.: " + dir.path() + "/ ? \n", 0), 0U) << run.output;
    EXPECT_NE(run.output.find("Geschrieben wird in ZV960907.DAT\n\n07.09.1996   14:03"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(run.output.ends_with(sampleConversion("07099601.LOG") + "\nEnde des Programms\n"));
    EXPECT_EQ(readFile(dir.file("ZV960907.DAT")), sampleTargetWithGroup('E'));
}

// -q on a record written with a rejected locator: its contact line and its
// message, not the record; the notes before the header count as well.
TEST(ScriptSession, QuietShowsEachMessageAfterItsContact)
{
    const TempDirectory dir;
    const std::string jo5oso =
        "02.09.1995   14:01   QQ2CBA         53002     59002     JO5OSO      723";
    writeFile(dir.file("a.log"),
              "Einkaufsliste\r\n"
              "Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n"
              "02.09.1995   14:00   QQ1ABC         52001     55001     IN98FD      976\r\n" +
                  jo5oso + "\r\n");
    const auto run = runFromScript({"-qgC", "a.log", "a.dat"}, dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "Fehler: Mein Rufzeichen nicht gefunden\n" + jo5oso +
                              "\nFehler: Locator JO5OSO ungültig, Entfernung und Richtung 0\n"
                              "2 Datensätze geschrieben, 2 Fehlermeldungen\n");
    EXPECT_EQ(run.errorOutput, "");
    EXPECT_NE(readFile(dir.file("a.dat")).find(";JO5OSO;0;0;"), std::string::npos);
}

// Failures that end a run name their file and their cause on standard error,
// besides the screen line they have always had.
TEST(ScriptSession, FailuresNameTheirFileAndCause)
{
    const TempDirectory dir;
    writeFile(dir.file("07099601.log"), sampleLog);
    writeFile(dir.file("notes.txt"), "Einkaufsliste\r\n");
    writeFile(dir.file("u16.log"), std::string("\xff\xfeR\0u\0f\0", 8));
    writeFile(dir.file("two.log"), sampleLog + "\x1a" + sampleLog);
    writeFile(dir.file("quote.log"), sampleLog + "\"remark\r\n" + sampleLog);
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
    // Another run writing locked.dat holds its lock.
    writeFile(dir.file("locked.dat"), "");
    const int locked = ::open(dir.file("locked.dat").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(locked, 0);
    ASSERT_EQ(::flock(locked, LOCK_EX | LOCK_NB), 0);
    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
        std::string errorOutput;
    };
    const Case cases[] = {
        {{"-q", "-g", "C", "missing.log", "a.dat"}, 1, "meridox: missing.log: nicht gefunden\n"},
        {{"-q", "-g", "C", "sub", "a.dat"}, 1, "meridox: sub: ist ein Verzeichnis\n"},
        {{"-q", "-g", "C", "07099601.log", "sub"}, 1, "meridox: sub: ist ein Verzeichnis\n"},
        {{"-q", "-g", "C", "07099601.log", "none/a.dat"},
         1,
         "meridox: none/a.dat: Verzeichnis nicht gefunden\n"},
        {{"-q", "-g", "C", "07099601.log", "locked.dat"},
         1,
         "meridox: locked.dat: von einem anderen Lauf gesperrt\n"},
        {{"-q", "-g", "C", "notes.txt", "a.dat"},
         5,
         "meridox: notes.txt: keine Kopfzeile gefunden\n"},
        {{"-q", "-g", "C", "u16.log", "a.dat"},
         5,
         "meridox: u16.log: UTF-16-Text, nichts konvertiert\n"},
        {{"-q", "-g", "C", "two.log", "a.dat"},
         4,
         "meridox: two.log: Text nach dem Dateiende-Zeichen (Strg+Z) nicht gelesen\n"},
        {{"-q", "-g", "C", "quote.log", "a.dat"},
         4,
         "meridox: quote.log: \" ohne schließendes, Rest der Datei als ein Eintrag gelesen\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const auto run = runFromScript(c.arguments, dir.path());
        EXPECT_EQ(run.exitStatus, c.exitStatus);
        EXPECT_EQ(run.errorOutput, c.errorOutput);
        EXPECT_EQ(run.output.find("Fehler: ") == std::string::npos, c.exitStatus == 1)
            << "-q: nothing on the screen but the Fehler lines and the summary";
    }
    ::close(locked);
}

}  // namespace
}  // namespace meridox

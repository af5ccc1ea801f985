// The lp48 command-line tool on files.
#include "audio/Lp48Frame.h"

#include "SpeechFixtures.h"
#include "foundation/testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct RunResult {
    int status;
    std::string output;
};

std::string ToolPath()
{
    const char* build = std::getenv("PELMARET_BUILD_DIR");
    return std::string(build ? build : "../../build/test") + "/bin/lp48";
}

// With a time limit the tool is stopped after that many seconds and the
// status is the one `timeout` gives (124).
RunResult RunTool(const std::string& args, int seconds = 0)
{
    RunResult r{-1, ""};
    const std::string limit = seconds > 0 ? "timeout -k 5 " + std::to_string(seconds) + " " : "";
    const std::string command = limit + ToolPath() + " " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), p)) > 0)
        r.output.append(buffer.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Quoted(const std::string& path)
{
    return "'" + path + "'";
}

TEST(Lp48Tool, EncodeDecodeAndDump)
{
    TempDir dir;
    const std::string speech = TestDataPath("speech_low.raw");
    const std::string coded = dir.File("speech.lp48");
    ASSERT_EQ(RunTool("encode " + Quoted(speech) + " " + Quoted(coded)).status, 0);

    // The tool codes exactly as the library does.
    const std::vector<i16> pcm = LoadRawSpeech("speech_low.raw");
    ASSERT_EQ(pcm.size() % 240, 0u);
    auto codec = NewCodec();
    std::string expected;
    for (const Lp48Frame& f : EncodeAll(*codec, pcm)) {
        u8 bytes[Lp48Frame::kBytes];
        f.ToBytes(bytes);
        expected.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    EXPECT_EQ(ReadWholeFile(coded), expected);

    const std::string decoded = dir.File("speech.raw");
    const std::string raw = dir.File("speech-raw.raw");
    ASSERT_EQ(RunTool("decode " + Quoted(coded) + " " + Quoted(decoded)).status, 0);
    ASSERT_EQ(RunTool("decode --raw-synthesis " + Quoted(coded) + " " + Quoted(raw)).status, 0);
    const std::string a = ReadWholeFile(decoded);
    const std::string b = ReadWholeFile(raw);
    EXPECT_EQ(a.size(), pcm.size() * 2);
    EXPECT_EQ(b.size(), pcm.size() * 2);
    EXPECT_NE(a, b);

    const std::string zeros = dir.File("zeros.lp48");
    ASSERT_TRUE(WriteWholeFile(zeros, std::string(36, '\0')));
    const RunResult dump = RunTool("dump " + Quoted(zeros));
    EXPECT_EQ(dump.status, 0);
    for (const char* part : {"frame 0:", "frame 1:", "subframe 1: delay_field=0 delay_index=112 delay=54 2/3 pitch_gain_index=0 pitch_gain=-0.993",
                             "subframe 2: delay_field=0 delay_index=81 delay=44 1/3", "code_vector=1 code_gain_index=0 code_gain=-1330"})
        EXPECT_NE(dump.output.find(part), std::string::npos) << part << "\n" << dump.output;
}

// Every kind of output path: a symbolic link stays a link and its target gets
// the frames (made when missing); a FIFO and standard output are written directly; "-" reads
// standard input; an output in a missing folder creates nothing.
TEST(Lp48Tool, OutputsOfEveryKind)
{
    TempDir dir;
    const std::string speech = TestDataPath("speech_low.raw");
    auto codec = NewCodec();
    std::string expected;
    for (const Lp48Frame& f : EncodeAll(*codec, LoadRawSpeech("speech_low.raw"))) {
        u8 bytes[Lp48Frame::kBytes];
        f.ToBytes(bytes);
        expected.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    ASSERT_FALSE(expected.empty());
    namespace fs = std::filesystem;

    // A link to a file, and one to a file not there yet: the link stays, its
    // target gets the frames.
    for (const bool targetExists : {true, false}) {
        SCOPED_TRACE(targetExists ? "link to a file" : "link to no file yet");
        const std::string name = targetExists ? "target.lp48" : "later.lp48";
        const std::string link = dir.File(targetExists ? "link.lp48" : "link-later.lp48");
        if (targetExists) {
            ASSERT_TRUE(WriteWholeFile(dir.File(name), "old"));
        }
        fs::create_symlink(name, link);
        ASSERT_EQ(RunTool("encode " + Quoted(speech) + " " + Quoted(link)).status, 0);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(ReadWholeFile(dir.File(name)), expected);
    }

    // A FIFO delivers the bytes to its reader. The test opens both of its
    // ends before the run and keeps a writer end until the tool is gone, so
    // that a tool which does not write into the FIFO leaves a reader that
    // sees the end rather than one waiting for a writer; the run itself has
    // a time limit.
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int readEnd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(readEnd, 0);
    const int heldWriter = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(heldWriter, 0);
    ASSERT_EQ(fcntl(readEnd, F_SETFL, 0), 0);
    std::string received;
    std::thread reader([&] {
        char buffer[4096];
        ssize_t n;
        while ((n = read(readEnd, buffer, sizeof buffer)) > 0)
            received.append(buffer, size_t(n));
    });
    const RunResult toFifo = RunTool("encode " + Quoted(speech) + " " + Quoted(fifo), 60);
    close(heldWriter);
    reader.join();
    close(readEnd);
    EXPECT_EQ(toFifo.status, 0) << toFifo.output;
    EXPECT_TRUE(received == expected) << received.size() << " bytes came through the FIFO, " << expected.size()
                                      << " were written";
    EXPECT_TRUE(fs::is_fifo(fifo));

    // Standard input to standard output, both ways.
    const std::string coded = dir.File("piped.lp48"), decoded = dir.File("piped.raw"), direct = dir.File("direct.raw");
    ASSERT_EQ(RunTool("encode - - < " + Quoted(speech) + " > " + Quoted(coded)).status, 0);
    EXPECT_EQ(ReadWholeFile(coded), expected);
    ASSERT_EQ(RunTool("decode - - < " + Quoted(coded) + " > " + Quoted(decoded)).status, 0);
    ASSERT_EQ(RunTool("decode " + Quoted(coded) + " " + Quoted(direct)).status, 0);
    EXPECT_EQ(ReadWholeFile(decoded), ReadWholeFile(direct));
    EXPECT_EQ(ReadWholeFile(decoded).size(), ReadWholeFile(speech).size());

    // A missing folder: a clear message and nothing made.
    const size_t entries = std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator());
    const RunResult missing = RunTool("encode " + Quoted(speech) + " " + Quoted(dir.File("no/such/out.lp48")));
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.output.find("cannot create " + dir.File("no/such/out.lp48")), std::string::npos)
        << missing.output;
    EXPECT_EQ(size_t(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator())), entries);
    EXPECT_FALSE(fs::exists(dir.File("no")));
}

TEST(Lp48Tool, BadInputFailsClearlyAndLeavesOutputAlone)
{
    TempDir dir;
    const std::string out = dir.File("out");
    ASSERT_TRUE(WriteWholeFile(out, "keep me"));
    ASSERT_TRUE(WriteWholeFile(dir.File("short.lp48"), std::string(17, '\1')));
    ASSERT_TRUE(WriteWholeFile(dir.File("odd.raw"), std::string(481, '\1')));

    const struct {
        const char* name;
        std::string args;
        const char* message;
    } cases[] = {
        {"truncated frame", "decode " + Quoted(dir.File("short.lp48")) + " " + Quoted(out), "not a whole number of 18-byte frames"},
        {"truncated frame, dump", "dump " + Quoted(dir.File("short.lp48")), "not a whole number of 18-byte frames"},
        {"odd sample bytes", "encode " + Quoted(dir.File("odd.raw")) + " " + Quoted(out), "odd number of bytes"},
        {"missing input", "encode " + Quoted(dir.File("none.raw")) + " " + Quoted(out), "cannot open"},
        {"unwritable output", "encode " + Quoted(TestDataPath("speech_low.raw")) + " " + Quoted(dir.File("no/such/dir/x")), "cannot create"},
        {"unknown command", "play " + Quoted(out), "usage: lp48"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = RunTool(c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(ReadWholeFile(out), "keep me");
    }
}

} // namespace

// lp48: the speech codec on files. Raw sound is signed 16-bit little-endian
// mono at 8000 Hz; coded files are whole 18-byte frames.
//
//   lp48 encode in.raw out.lp48
//   lp48 decode [--raw-synthesis] in.lp48 out.raw
//   lp48 dump in.lp48
//
// A last partial frame of samples is coded with zeros after it. "-" as input
// reads standard input, as output writes standard output. An output file is
// written the way the editor saves a document: to a temporary file beside
// the target (a symbolic link's target), put in its place only when
// everything succeeded, so a failure leaves an existing file as it was and
// what is not a regular file is refused. A character device or a FIFO is
// written directly.
#include "audio/Codec_LP48_9sh.h"
#include "audio/Lp48FrameText.h"
#include "foundation/FileStreams.h"
#include "foundation/SysErrorText.h"
#include "win/errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Prints the three accepted command forms to standard error and returns 2, the status main gives
// back for any command line it does not recognise.
int Usage()
{
    std::fprintf(stderr,
                 "usage: lp48 encode in.raw out.lp48\n"
                 "       lp48 decode [--raw-synthesis] in.lp48 out.raw\n"
                 "       lp48 dump in.lp48\n");
    return 2;
}

bool IsStandardStream(const char* path)
{
    return std::strcmp(path, "-") == 0;
}

// Appends the whole input to data, then closes a named file whether or not reading failed.
// Standard input is never closed. Only a stream error fails the read; reaching end of file does
// not.
bool ReadFile(const char* path, std::vector<u8>& data)
{
    const bool standard = IsStandardStream(path);
    FILE* f = standard ? stdin : std::fopen(path, "rb");
    if (!f) {
        std::fprintf(stderr, "lp48: cannot open %s: %s\n", path, std::strerror(errno));
        return false;
    }
    // The 64 KiB buffer is on the stack. Each read is appended, so the callers pass an empty
    // vector and get exactly this input.
    u8 buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        data.insert(data.end(), buffer, buffer + n);
    // The error flag must be read before fclose, because the stream cannot be used after it is
    // closed.
    const bool ok = !std::ferror(f);
    if (!standard)
        std::fclose(f);
    if (!ok)
        std::fprintf(stderr, "lp48: cannot read %s\n", standard ? "standard input" : path);
    return ok;
}

// Loops because write may put fewer bytes than asked. A call interrupted by a signal (EINTR) is
// retried. Any other failure or a zero-byte write returns false; on a -1 return, errno holds the
// cause.
bool WriteAll(int fd, const std::vector<u8>& data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t put = ::write(fd, data.data() + done, data.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

// Standard output, a character device or a FIFO: written as it is, never
// replaced.
bool WriteStream(const char* path, const std::vector<u8>& data)
{
    // Standard output is used as it is already open. A named device is opened write-only without
    // O_CREAT, so a path that has vanished since the stat check fails rather than being created.
    const bool standard = IsStandardStream(path);
    const int fd = standard ? STDOUT_FILENO : ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "lp48: cannot open %s: %s\n", path, std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, data);
    // errno is saved straight after writing, so the close below cannot overwrite the cause printed
    // in the message.
    const int error = errno;
    // Standard output is left open. A failed close of a named device counts only if the write
    // itself had succeeded.
    if (!standard && ::close(fd) != 0 && ok)
        ok = false;
    if (!ok)
        std::fprintf(stderr, "lp48: cannot write %s: %s\n", standard ? "standard output" : path,
                     std::strerror(error));
    return ok;
}

// Takes its message from the platform's last-error code through AssignSystemMessage. It strips
// trailing newlines, carriage returns and spaces so that the reported line ends cleanly.
void ReportFailure(const char* what, const char* path)
{
    StringA text("");
    AssignSystemMessage(text, GetLastError());
    std::string message = text.Text();
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    std::fprintf(stderr, "lp48: cannot %s %s: %s\n", what, path, message.c_str());
}

// Picks one of two paths. "-", a character device or a FIFO goes to WriteStream and is written in
// place. Any other path, including one that does not exist yet (stat fails), is written through
// FileBinWr in SafeReplace mode and must be committed to take effect.
bool WriteFile(const char* path, const std::vector<u8>& data)
{
    struct stat st;
    // stat follows symbolic links, so a link that points to a device or a FIFO also takes the
    // stream path.
    if (IsStandardStream(path) || (::stat(path, &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))))
        return WriteStream(path, data);
    FileBinWr out(path, FileBinWr::SafeReplace);
    if (!out.IsOpen()) {
        ReportFailure("create", path);
        return false;
    }
    for (size_t at = 0; at < data.size();) {
        // Writes in pieces of at most 1 MiB (1u << 20), which keeps each count within the u32
        // passed to Write. For example, 2.5 MiB goes out as pieces of 1, 1 and 0.5 MiB.
        const u32 chunk = static_cast<u32>(std::min<size_t>(data.size() - at, 1u << 20));
        if (!out.Write(data.data() + at, chunk)) {
            ReportFailure("write", path);
            // The output is abandoned instead of committed, so a failed write does not put the
            // partial file in place.
            out.Abandon();
            return false;
        }
        at += chunk;
    }
    // Commit is its own step and can fail on its own. Only after it succeeds has the data reached
    // the path.
    if (!out.Commit()) {
        ReportFailure("write", path);
        return false;
    }
    return true;
}

// Checks the length before decoding any frame, so a truncated file yields no frames at all. An
// empty file passes and gives zero frames.
bool ReadFrames(const char* path, std::vector<Lp48Frame>& frames)
{
    std::vector<u8> data;
    if (!ReadFile(path, data))
        return false;
    if (data.size() % Lp48Frame::kBytes != 0) {
        std::fprintf(stderr, "lp48: %s holds %zu bytes, not a whole number of %d-byte frames\n", path, data.size(),
                     Lp48Frame::kBytes);
        return false;
    }
    for (size_t at = 0; at < data.size(); at += Lp48Frame::kBytes)
        frames.push_back(Lp48Frame::FromBytes(&data[at]));
    return true;
}

int Encode(const char* in, const char* out)
{
    std::vector<u8> data;
    if (!ReadFile(in, data))
        return 1;
    // Each sample is two bytes, so an odd length would leave half a sample. It is refused rather
    // than padded.
    if (data.size() % 2 != 0) {
        std::fprintf(stderr, "lp48: %s holds an odd number of bytes, not 16-bit samples\n", in);
        return 1;
    }
    const size_t samples = data.size() / 2;
    // Rounds up so that a trailing partial frame is still coded. If a frame holds K samples, K + 1
    // samples give (2K) / K = 2 frames.
    const size_t frames = (samples + Lp48Frame::kSamples - 1) / Lp48Frame::kSamples;
    // One codec instance codes every frame, in file order.
    auto codec = std::make_unique<Codec_LP48_9sh>();
    std::vector<u8> coded;
    coded.reserve(frames * Lp48Frame::kBytes);
    for (size_t k = 0; k < frames; ++k) {
        // The array starts zeroed, so positions past the last input sample stay 0 in the final
        // frame.
        i16 pcm[Lp48Frame::kSamples] = {};
        for (int n = 0; n < Lp48Frame::kSamples; ++n) {
            const size_t i = k * Lp48Frame::kSamples + n;
            // Little-endian: the low byte comes first and the high byte is shifted left by 8, then
            // the result is narrowed to i16. Bytes 34 12 give 0x1234, and FF FF give -1.
            if (i < samples)
                pcm[n] = static_cast<i16>(data[2 * i] | (data[2 * i + 1] << 8));
        }
        Lp48Frame frame;
        codec->CompressFrame(frame.words, pcm);
        u8 bytes[Lp48Frame::kBytes];
        frame.ToBytes(bytes);
        coded.insert(coded.end(), bytes, bytes + Lp48Frame::kBytes);
    }
    return WriteFile(out, coded) ? 0 : 1;
}

int Decode(const char* in, const char* out, bool rawSynthesis)
{
    std::vector<Lp48Frame> frames;
    if (!ReadFrames(in, frames))
        return 1;
    auto codec = std::make_unique<Codec_LP48_9sh>();
    // The flag is set before any frame is decoded, so it holds for the whole file.
    codec->State().rawSynthesis = rawSynthesis;
    std::vector<u8> pcm;
    pcm.reserve(frames.size() * Lp48Frame::kSamples * 2);
    for (const Lp48Frame& frame : frames) {
        i16 samples[Lp48Frame::kSamples];
        codec->DecompressFrame(samples, frame.words);
        for (i16 s : samples) {
            // Each sample is written low byte first, the same layout Encode reads. For example, -2
            // (0xFFFE) is written as FE FF.
            pcm.push_back(static_cast<u8>(static_cast<u16>(s) & 0xFF));
            pcm.push_back(static_cast<u8>(static_cast<u16>(s) >> 8));
        }
    }
    return WriteFile(out, pcm) ? 0 : 1;
}

int Dump(const char* in)
{
    std::vector<Lp48Frame> frames;
    if (!ReadFrames(in, frames))
        return 1;
    // For each frame, prints its words as four hex digits each, then the text DescribeFrame gives
    // for it.
    for (size_t k = 0; k < frames.size(); ++k) {
        std::printf("frame %zu:", k);
        for (u16 w : frames[k].words)
            std::printf(" %04X", w);
        std::printf("\n%s", DescribeFrame(frames[k]).c_str());
    }
    // Output goes through stdout's buffer, so a failed flush is what reveals a failed write, and
    // it decides the exit status.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

// Dispatches on the exact argument count. --raw-synthesis is accepted only directly after decode.
// Any other form, including one with extra arguments, prints the usage and returns 2.
int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "encode") == 0)
        return Encode(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "decode") == 0)
        return Decode(argv[2], argv[3], false);
    if (argc == 5 && std::strcmp(argv[1], "decode") == 0 && std::strcmp(argv[2], "--raw-synthesis") == 0)
        return Decode(argv[3], argv[4], true);
    if (argc == 3 && std::strcmp(argv[1], "dump") == 0)
        return Dump(argv[2]);
    return Usage();
}

// The document file: its exact bytes, reading it back, header detection and
// saving that never harms the previous file (the body reader's repairs are
// in BodyStreamTest).
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChainTestSupport.h"
#include "FileTestSupport.h"
#include "document/BlQKSpace.h"
#include "document/BlQKStylePost.h"
#include "document/BlQKTagFrame.h"
#include "document/BlQKTagParagr.h"
#include "document/BlQK_WordW.h"
#include "document/CharStyleIndex.h"
#include "document/FileQK.h"
#include "document/WaveFormatTable.h"
#include "foundation/testsupport/RequirementRecorder.h"
#include "foundation/testsupport/TempDir.h"
#include "foundation/testsupport/UnprivilegedChild.h"
#include "platform/core/ReplacementNames.h"
#include "platform/headless/Headless.h"
#include "win/user.h"

namespace {

namespace hl = pel::headless;

std::vector<u8> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::vector<u8>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

const char kWorkedExample[] =
    "51 4B 03 00 04 0E 00 00 00 "
    "01 00 05 41 72 69 61 6C "
    "01 00 0E 00 00 00 00 "
    "03 00 00 00 00 FF FF FF 00 99 00 "
    "02 00 00 00 04 00 00 00 04 00 04 00 04 00 04 00 04 00 "
    "01 00 00 00 00 00 00 00 00 00 00 00 00 "
    "01 00 00 00 01 00 00 00 00 00 02 00 01 00 00 00 00 "
    "01 00 00 00 00 00 "
    "01 01 00 01 00 40 1F 00 00 80 3E 00 00 02 00 10 00 00 00 "
    "52 00 00 "
    "20 03 61 00 62 00 63 00 "
    "53";

class DocumentFileTest : public DocumentFileFixture {
protected:
    // Inserts elements before the document's paragraph end tag.
    static void AddToParagraph(FileQK& doc, std::vector<BlQK*> elements) {
        BlQK* before = doc.last->prev;
        for (BlQK* e : elements) doc.InsertBefore(e, before);
        doc.first->UpdateChainPositions();
    }
};

TEST_F(DocumentFileTest, WorkedExampleIsWrittenByteForByteAndReadsBackUnchanged) {
    FileQK doc(nullptr, &bar, dir.Path().c_str());
    AddToParagraph(doc, {new BlQK_WordW("abc")});
    StringA path(dir.File("abc.pmt").c_str());
    ASSERT_TRUE(doc.Save(path));
    std::vector<u8> bytes = ReadFile(path.Text());
    EXPECT_EQ(bytes.size(), 120u);
    EXPECT_EQ(ToHex(bytes), ToHex(Hex(kWorkedExample)));
    EXPECT_TRUE(hl::ModalLog().empty());

    u32 styleBytes = globalStyleTables->SerializedSize();
    u8 formats = waveFormatTable->Count();
    FileQK back(nullptr, &bar, dir.Path().c_str());
    back.Clear();
    back.AppendFramePair();
    back.Open(path);
    EXPECT_EQ(back.state, Loaded);
    EXPECT_EQ(DescribeChain(back), "F P abc | E");
    EXPECT_EQ(globalStyleTables->SerializedSize(), styleBytes);
    EXPECT_EQ(waveFormatTable->Count(), formats);
    EXPECT_EQ(back.Size(), 14);
    EXPECT_EQ(static_cast<BlQKTagParagr*>(back.first->next)->style, 0);
    EXPECT_EQ(bar.calls.back(), "size " + std::to_string(styleBytes + 14 + 8) + " 0");
}

TEST_F(DocumentFileTest, WriteReadWriteGivesIdenticalBytes) {
    CharStyle red = defaultStyles->styleRef.GetCharStyle();
    red.textColour.value = globalStyleTables->colours.FindOrAdd(ColourWithInverse(COLORREF(0x0000FF)));
    u16 redIndex = CharStyleIndex(red).index;
    FileQK doc(nullptr, &bar, dir.Path().c_str());
    AddToParagraph(doc, {new BlQK_WordW("one"), new BlQKTagSpace, new BlQKTagStylePostA(redIndex),
                         new BlQK_WordW("two"), new BlQKTagParagrEnd, new BlQKTagParagr(u16(0)),
                         new BlQK_WordW("three")});
    StringA first(dir.File("first.pmt").c_str()), second(dir.File("second.pmt").c_str());
    ASSERT_TRUE(doc.Save(first));

    FileQK back(nullptr, &bar, dir.Path().c_str());
    back.Clear();
    back.AppendFramePair();
    back.Open(first);
    ASSERT_EQ(back.state, Loaded);
    EXPECT_EQ(DescribeChain(back), "F P one _ s two | P three | E");
    u32 at = 0;
    for (BlQK* e = back.first; e; e = e->next) {
        EXPECT_EQ(e->position, at);
        at += e->GetLength();
    }
    ASSERT_TRUE(back.Save(second));
    EXPECT_EQ(ToHex(ReadFile(second.Text())), ToHex(ReadFile(first.Text())));
}

// A long body shows its growing size every 256 elements and once more at
// its end, where the figure is the whole document's.
TEST_F(DocumentFileTest, LongBodyRefreshesTheSizeAsItIsRead) {
    FileQK doc(nullptr, &bar, dir.Path().c_str());
    std::vector<BlQK*> words;
    for (int i = 0; i < 599; ++i) words.push_back(new BlQK_WordW("w"));
    AddToParagraph(doc, words);
    StringA path(dir.File("long.pmt").c_str());
    ASSERT_TRUE(doc.Save(path));

    FileQK back(nullptr, &bar, dir.Path().c_str());
    back.Clear();
    back.AppendFramePair();
    bar.calls.clear();
    back.Open(path);
    ASSERT_EQ(back.state, Loaded);
    // 601 elements: the paragraph tag, 599 words and the paragraph end.
    std::vector<std::string> throttled;
    for (const std::string& call : bar.calls)
        if (call.rfind("throttled", 0) == 0) throttled.push_back(call);
    ASSERT_EQ(throttled.size(), 3u);
    const std::string final = "size " + std::to_string(globalStyleTables->SerializedSize() + back.Size() + 8) + " 0";
    EXPECT_EQ(bar.calls.back(), final);
    EXPECT_EQ(throttled.back().substr(std::string("throttled").size()), final.substr(std::string("size").size()));
}

// A ".pmt" file is read as a document; a file of any other name that
// starts with a version-3 header is read as the document it is; anything
// else goes by its extension.
TEST_F(DocumentFileTest, ExtensionsAndHeadersDecideTheState) {
    std::vector<u8> document = Hex(kWorkedExample);
    std::vector<u8> twelve = Hex("51 4B 03 00 0E 00 00 00 AA BB CC DD");
    twelve.insert(twelve.end(), document.begin() + 9, document.end());
    const char* const worked = "F P abc | E";
    struct Case {
        const char* file;
        std::vector<u8> bytes;
        FileState state;
        const char* chain = nullptr;  // the chain when read; the worked example's when null
    } cases[] = {
        {"a.PMT", document, Loaded},
        {"twelve.pmt", twelve, Loaded},
        {"noqk.pmt", Hex("51 4C 03 00 04 00 00 00 00"), Damaged},
        {"short.pmt", Hex("51"), Damaged},
        {"v2.pmt", Hex("51 4B 02 00 04 00 00 00 00"), Damaged},
        {"v4.pmt", Hex("51 4B 04 00 04 00 00 00 00"), NewerVersion},
        {"cut.pmt", Hex("51 4B 03 00 04 00 00"), Damaged},
        {"doc.Wav", document, Loaded},
        {"doc.pmw", document, Loaded},
        {"Version 1.2", document, Loaded},
        {"report.txt", twelve, Loaded},
        {"Minutes 16.12", document, Loaded},
        {"photo.jpg", document, Loaded},
        // Not a document: read as text.
        {"abc.txt", Hex("61 62 63"), Loaded, worked},
        {"qk.txt", Hex("51 4B"), Loaded, "F P QK | E"},
        {"q.txt", Hex("51"), Loaded, "F P Q | E"},
        // "QK" without a header the editor reads.
        {"v2.pmw", Hex("51 4B 02 00 04 00 00 00 00"), Damaged},
        {"v4.wav", Hex("51 4B 04 00 04 00 00 00 00"), NewerVersion},
        {"missing.pmt", {}, CannotOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = dir.File(c.file);
        if (std::string(c.file) != "missing.pmt") WriteFile(path, c.bytes);
        RequirementRecorder rec;
        FileQK doc(nullptr, &bar, dir.Path().c_str());
        doc.Clear();
        doc.AppendFramePair();
        doc.Open(StringA(path.c_str()));
        EXPECT_EQ(doc.state, c.state);
        EXPECT_EQ(doc.reader, nullptr);
        if (c.state == Loaded) {
            EXPECT_EQ(DescribeChain(doc), c.chain ? c.chain : worked);
        }
    }
    u32 size = 0;
    BytesReader old(Hex("51 4B 57 00"));
    EXPECT_EQ(FileQK::DetectHeader(old, &size), OldFormat);
    BytesReader notDoc(Hex("52 4B 03 00"));
    EXPECT_EQ(FileQK::DetectHeader(notDoc, &size), NotDocument);
    BytesReader longForm(Hex("51 4B 03 00 0E 01 00 00 AA BB CC DD"));
    EXPECT_EQ(FileQK::DetectHeader(longForm, &size), Reading);
    EXPECT_EQ(size, 0x10Eu);
}

TEST_F(DocumentFileTest, ExtensionStartsOnlyAfterTheLastSeparator) {
    struct Case {
        const char* path;
        const char* ext;
    } cases[] = {
        {"/home/u/letter.pmt", ".pmt"},  {"/home/my.docs/letter", ""}, {"README", ""},
        {"x.Wav", ".Wav"},               {"a\\b.c\\d", ""},             {"/a/b.tar.mp3", ".mp3"},
    };
    for (const Case& c : cases) EXPECT_STREQ(FileQK::ExtensionOf(c.path), c.ext) << c.path;
}

TEST_F(DocumentFileTest, FailedSaveKeepsThePreviousFileAndTheName) {
    {
        FileQK doc(nullptr, &bar, dir.Path().c_str());
        std::string target = dir.File("kept.pmt");
        WriteFile(target, {7, 8, 9});
        AddToParagraph(doc, {new BlQK_WordW("x"), new UnwritableElement});
        doc.name.Assign(target.c_str());
        EXPECT_FALSE(doc.SaveCommand());
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        EXPECT_EQ(hl::ModalLog()[0].caption, "Pelmaret message");
        EXPECT_EQ(hl::ModalLog()[0].text, "The save file error");
        EXPECT_EQ(ReadFile(target), (std::vector<u8>{7, 8, 9}));
        EXPECT_EQ(std::string(doc.name.Text()), target);
        hl::ClearModal();
    }
    {
        // A file that may not be written over, in a folder that may (root
        // is bound by a file without write permission too).
        FileQK doc(nullptr, &bar, dir.Path().c_str());
        const std::string target = dir.File("read-only.pmt");
        WriteFile(target, {4, 5, 6});
        ASSERT_EQ(chmod(target.c_str(), 0444), 0);
        AddToParagraph(doc, {new BlQK_WordW("x")});
        doc.name.Assign(target.c_str());
        EXPECT_FALSE(doc.SaveCommand());
        ASSERT_EQ(hl::ModalLog().size(), 1u);
        EXPECT_EQ(hl::ModalLog()[0].text, "Error creating the file\nAccess is denied.");
        EXPECT_EQ(ReadFile(target), (std::vector<u8>{4, 5, 6}));
        EXPECT_EQ(std::string(doc.name.Text()), target);
        hl::ClearModal();
    }
    // A folder that may not be written into; the old file itself may be,
    // so that only the folder stands in the way. The save runs in a child
    // without privileges (root may write anywhere).
    FileQK doc(nullptr, &bar, dir.Path().c_str());
    std::string folder = dir.File("locked");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::string target = folder + "/doc.pmt";
    WriteFile(target, {1, 2, 3});
    ASSERT_EQ(chmod(target.c_str(), 0666), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    doc.name.Assign(target.c_str());
    std::string report, why;
    bool ran = RunUnprivileged(
        [&] {
            std::string r = doc.SaveCommand() ? "saved" : "refused";
            for (const auto& m : hl::ModalLog())
                r += "\n" + m.caption + ": " + m.text;
            return r + "\nname " + doc.name.Text();
        },
        &report, &why);
    chmod(folder.c_str(), 0755);
    ASSERT_TRUE(ran) << why;
    EXPECT_EQ(report, "refused\nPelmaret message: Error creating the file\nAccess is denied.\nname " + target);
    EXPECT_EQ(ReadFile(target), (std::vector<u8>{1, 2, 3}));
    EXPECT_EQ(std::filesystem::directory_iterator(folder)->path(), target);  // no temporary file left
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

// A save the file system refuses says why, and leaves nothing behind: a
// read-only file system, one too small for the document (which is larger
// than the writer's buffer, so that the element writes meet the full disk),
// and one already filled to the last byte, into which a document of one
// word goes (it fits the writer's buffer, so that only the commit meets the
// full disk). The file systems are mounted in a child's own mount
// namespace.
TEST_F(DocumentFileTest, ASaveTheFileSystemRefusesSaysWhy) {
    FileQK doc(nullptr, &bar, dir.Path().c_str());
    std::vector<BlQK*> words;
    for (int i = 0; i < 6000; ++i)
        words.push_back(new BlQK_WordW("twentyfourcharacterword"));
    AddToParagraph(doc, words);
    FileQK oneWord(nullptr, &bar, dir.Path().c_str());
    AddToParagraph(oneWord, {new BlQK_WordW("word")});
    struct Case {
        const char* folder;
        FileQK* document;
        const char* message;
    } const cases[] = {
        {"read-only", &doc, "Error creating the file\nThe medium is write-protected."},
        {"full", &doc, "The save file error\nThere is not enough space on the disk."},
        {"filled", &oneWord, "Error writing to the file\nThere is not enough space on the disk."},
    };
    for (const Case& c : cases)
        ASSERT_EQ(mkdir(dir.File(c.folder).c_str(), 0755), 0);
    // Written until the file system takes no more.
    auto fill = [](const std::string& path) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        return ::close(fd) == 0 && full;
    };
    auto mounts = [&] {
        return mount("tmpfs", dir.File("read-only").c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0 &&
               mount("tmpfs", dir.File("full").c_str(), "tmpfs", 0, "size=8k") == 0 &&
               mount("tmpfs", dir.File("filled").c_str(), "tmpfs", 0, "size=8k") == 0 &&
               fill(dir.File("filled") + "/filler");
    };
    std::string report, why;
    const bool ran = RunWithOwnMounts(
        mounts,
        [&] {
            std::string r;
            for (const Case& c : cases) {
                hl::ClearModal();
                const std::string folder = dir.File(c.folder);
                r += c.document->Save(StringA((folder + "/doc.pmt").c_str())) ? "saved" : "refused";
                for (const auto& m : hl::ModalLog())
                    r += " [" + m.text + "]";
                std::error_code ignored;
                std::filesystem::remove(folder + "/filler", ignored);  // only the filled one has it
                r += std::filesystem::is_empty(folder) ? " empty\n" : " left\n";
            }
            return r;
        },
        &report, &why);
    if (!ran && geteuid() != 0)
        GTEST_SKIP() << why;
    ASSERT_TRUE(ran) << why;
    std::string expected;
    for (const Case& c : cases)
        expected += std::string("refused [") + c.message + "] empty\n";
    EXPECT_EQ(report, expected);
}

// A file the user may not read is told apart from a missing one, with the
// system's error of the open; a file that opens leaves no error behind.
// Read by a user whom the file's permissions bind (root reads anything).
TEST_F(DocumentFileTest, AFileThatMayNotBeReadIsDeniedNotMissing) {
    const std::string secret = dir.File("secret.pmt");
    WriteFile(secret, Hex(kWorkedExample));
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    auto open = [&](const std::string& path) {
        FileQK doc(nullptr, &bar, dir.Path().c_str());
        doc.Clear();
        doc.AppendFramePair();
        doc.Open(StringA(path.c_str()));
        return std::to_string(doc.state) + " " + std::to_string(doc.openError) + "\n";
    };
    auto line = [](FileState state, u32 error) { return std::to_string(state) + " " + std::to_string(error) + "\n"; };
    std::string report, why;
    ASSERT_TRUE(RunUnprivileged([&] { return open(secret) + open(dir.File("missing.pmt")) + open(secret); }, &report,
                                &why))
        << why;
    EXPECT_EQ(report, line(AccessDenied, ERROR_ACCESS_DENIED) + line(CannotOpen, ERROR_FILE_NOT_FOUND) +
                          line(AccessDenied, ERROR_ACCESS_DENIED));
    // The same object opening a file it may read forgets the failure.
    FileQK doc(nullptr, &bar, dir.Path().c_str());
    doc.Open(StringA(dir.File("missing.pmt").c_str()));
    ASSERT_EQ(doc.openError, ERROR_FILE_NOT_FOUND);
    doc.Clear();
    doc.AppendFramePair();
    doc.Open(StringA(secret.c_str()));
    EXPECT_EQ(line(doc.state, doc.openError), line(Loaded, 0));
}

TEST_F(DocumentFileTest, TitleShowsPathsInsideTheHomeFolderRelatively) {
    FileQK doc(nullptr, &bar, "/home/u");
    struct Case {
        const char* name;
        const char* shown;
    } cases[] = {{"/home/u/a/b.pmt", "a/b.pmt"}, {"/home/user/b.pmt", "/home/user/b.pmt"}, {"", ""}};
    for (const Case& c : cases) {
        doc.name.Assign(c.name);
        doc.RefreshTitle();
        EXPECT_EQ(bar.fileName, c.shown);
    }
}

// A document opened from path, with one word added to it: it differs from
// its file.
class ChangedDocument {
public:
    ChangedDocument(RecordingStatusBar& bar, const std::string& folder, const std::string& path, const char* word)
        : doc(nullptr, &bar, folder.c_str()) {
        doc.name.Assign(path.c_str());
        doc.Clear();
        doc.AppendFramePair();
        doc.Open(StringA(path.c_str()));
        BlQK* end = doc.last->prev;  // before the paragraph end
        doc.InsertBefore(new BlQK_WordW(word), end);
        doc.first->UpdateChainPositions();
    }
    // The bytes a save of the document writes.
    std::vector<u8> Bytes(const std::string& scratch) {
        EXPECT_TRUE(doc.Save(StringA(scratch.c_str())));
        return ReadFile(scratch);
    }
    FileQK doc;
};

// Save notices a file that is no longer the one the document was opened
// from: replaced by a rename, or rewritten in place. It asks before it
// replaces it; Yes saves (and the next save asks nothing), No keeps both the
// file and the changed document (and the next save asks again). A file
// deleted meanwhile is written again without a question, an untouched one
// too.
TEST_F(DocumentFileTest, SaveAsksBeforeReplacingAFileChangedByAnotherProgram) {
    const std::vector<u8> other = {'Q', 'K', 9, 9, 9};
    struct Case {
        const char* name;
        const char* change;  // "", "rename", "rewrite", "delete"
        INT_PTR answer;      // 0: no question expected
        bool saved;
    } cases[] = {
        {"untouched", "", 0, true},
        {"replaced by a rename, Yes", "rename", IDYES, true},
        {"replaced by a rename, No", "rename", IDNO, false},
        {"rewritten in place, Yes", "rewrite", IDYES, true},
        {"rewritten in place, No", "rewrite", IDNO, false},
        {"deleted", "delete", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl::ClearModal();
        // Names in any script: the question names the file in its letters.
        const char* const scripts[] = {"Grüße ", "Привет ", "Ελληνικά 日本語 ", "𝄞 "};
        const std::string path = dir.File(scripts[(&c - cases) % 4] + std::string(c.name).substr(0, 8) +
                                          std::to_string(c.answer) + ".pmt");
        {
            FileQK first(nullptr, &bar, dir.Path().c_str());
            ASSERT_TRUE(first.Save(StringA(path.c_str())));
        }
        ChangedDocument changed(bar, dir.Path(), path, "mine");
        const std::vector<u8> mine = changed.Bytes(dir.File("scratch"));
        const std::string how = c.change;
        if (how == "rename") {
            WriteFile(dir.File("other.tmp"), other);
            ASSERT_EQ(::rename(dir.File("other.tmp").c_str(), path.c_str()), 0);
        } else if (how == "rewrite") {
            struct stat st {};
            ASSERT_EQ(::stat(path.c_str(), &st), 0);
            WriteFile(path, other);
            // As a later clock tick would show it.
            struct timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec + 2, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        } else if (how == "delete") {
            ASSERT_EQ(::unlink(path.c_str()), 0);
        }
        if (c.answer)
            hl::PushAnswer(c.answer);
        EXPECT_EQ(changed.doc.SaveCommand(), c.saved);
        const auto& log = hl::ModalLog();
        if (c.answer) {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].text, path + " was changed by another program since it was opened. Replace it?");
            EXPECT_EQ(log[0].type & 0xFu, unsigned(MB_YESNO));
        } else {
            EXPECT_TRUE(log.empty());
        }
        EXPECT_EQ(ReadFile(path), c.saved ? mine : other);
        EXPECT_EQ(std::string(changed.doc.name.Text()), path);
        // The next save: after Yes nothing has changed since; after No the
        // file is still the other program's.
        hl::ClearModal();
        hl::PushAnswer(IDNO);
        EXPECT_EQ(changed.doc.SaveCommand(), c.saved);
        EXPECT_EQ(hl::ModalLog().size(), c.saved ? 0u : 1u);
        hl::ClearModal();
    }
}

// Two editors on one document: the first save goes through, the second
// notices that the file is no longer the one it opened.
TEST_F(DocumentFileTest, TheSecondOfTwoEditorsOnOneDocumentIsAskedBeforeItSaves) {
    const std::string path = dir.File("shared.pmt");
    {
        FileQK first(nullptr, &bar, dir.Path().c_str());
        ASSERT_TRUE(first.Save(StringA(path.c_str())));
    }
    ChangedDocument one(bar, dir.Path(), path, "one");
    ChangedDocument two(bar, dir.Path(), path, "two");
    const std::vector<u8> oneBytes = one.Bytes(dir.File("scratch"));
    EXPECT_TRUE(one.doc.SaveCommand());
    EXPECT_TRUE(hl::ModalLog().empty());
    hl::PushAnswer(IDNO);
    EXPECT_FALSE(two.doc.SaveCommand());
    EXPECT_EQ(hl::ModalLog().size(), 1u);
    EXPECT_EQ(ReadFile(path), oneBytes);
    // And the first, saving again, is asked nothing: the file is its own.
    hl::ClearModal();
    EXPECT_TRUE(one.doc.SaveCommand());
    EXPECT_TRUE(hl::ModalLog().empty());
}

// A save killed while it writes, or with the new file complete and about to
// take the document's place: the document file is the old one, and after
// the next save the new one, with no other file in the folder (on a file
// system without unnamed files as well).
TEST_F(DocumentFileTest, ASaveKilledAtAnyPointLeavesTheOldFileAndNoOtherAfterTheNextSave) {
    struct Case {
        const char* name;
        bool unnamed;
        i64 killAt;
    } cases[] = {
        {"unnamed, first block", true, 1},
        {"unnamed, second block", true, 70000},
        {"unnamed, complete", true, pel::kKillBeforeRename},
        {"named, first block", false, 1},
        {"named, second block", false, 70000},
        {"named, complete", false, pel::kKillBeforeRename},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        pel::SetUnnamedReplacementFiles(c.unnamed);
        const std::string path = folder.File("doc.pmt");
        {
            FileQK first(nullptr, &bar, folder.Path().c_str());
            ASSERT_TRUE(first.Save(StringA(path.c_str())));
        }
        const std::vector<u8> old = ReadFile(path);
        ChangedDocument changed(bar, folder.Path(), path, "start");
        // Enough words for a few blocks of the writer.
        for (int i = 0; i < 20000; ++i)
            changed.doc.InsertBefore(new BlQK_WordW("word"), changed.doc.last->prev);
        changed.doc.first->UpdateChainPositions();
        const std::vector<u8> fresh = changed.Bytes(dir.File("scratch"));
        ASSERT_GT(fresh.size(), 140000u);
        const pid_t pid = fork();
        if (pid == 0) {
            pel::KillDuringReplacement(c.killAt);
            changed.doc.SaveCommand();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "wait status " << status;
        EXPECT_EQ(ReadFile(path), old);
        EXPECT_TRUE(changed.doc.SaveCommand());
        EXPECT_TRUE(hl::ModalLog().empty());
        EXPECT_EQ(ReadFile(path), fresh);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
        pel::SetUnnamedReplacementFiles(true);
    }
}

}  // namespace

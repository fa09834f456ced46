/*
 * Checks writing and reading of compressed files, each a little-endian Long with the uncompressed
 * size followed by one zlib stream. Expected bytes come from zlib directly, so the writer is
 * compared with an independent result. The free functions work on one shared open file in the
 * order Begin, any number of writes, then End or Cancel, while CompressedFileWriter objects each
 * hold their own. InflateBytes is tested in the other direction, against streams and declared
 * sizes that disagree.
 */
#include "engine/io/compressed_file.h"

#include "engine/base/error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

namespace tk {
namespace {

// A file that can't be opened reads as empty, which never equals a result of CompressedFileOf, as
// that has at least the four size bytes.
Bytes ReadFileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray data = f.readAll();
    return Bytes(data.begin(), data.end());
}

// compressBound gives the worst-case length; compress2 takes it through size as the room available
// and puts the real length there, to which the buffer is then cut.
Bytes Deflate(const Bytes& data, int level = 9) {
    uLongf size = compressBound(data.size());
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, data.data(), data.size(), level), Z_OK);
    out.resize(size);
    return out;
}

// A compressed file built independently of the writer: Long size, zlib stream.
Bytes CompressedFileOf(const Bytes& data) {
    const auto n = static_cast<uint32_t>(data.size());
    // Low byte first: 71001 is 0x00011559 and gives 59 15 01 00.
    Bytes file = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    const Bytes stream = Deflate(data);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

// Needs a file of at least 4 bytes, because file.size() - 4 is unsigned and would wrap. The size
// check catches a stream that holds less than expected.
Bytes InflateFileBody(const Bytes& file, size_t size) {
    Bytes out(size);
    uLongf produced = size;
    EXPECT_EQ(uncompress(out.data(), &produced, file.data() + 4, file.size() - 4), Z_OK);
    EXPECT_EQ(produced, size);
    return out;
}

class CompressedFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The free functions share one open file across tests, so a test that stops early must not
    // leave its file to the next one. This runs before dir is destroyed.
    void TearDown() override { CancelCompressedFile(); }
    // Hidden files are listed too, so that a leftover temporary shows up even under a dot name.
    // QDir sorts by name, which the expected lists rely on.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir dir;
};

TEST_F(CompressedFile, OneBufferOfTenBytes) {
    const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const QString path = dir.filePath("game.qsv");
    BeginCompressedFile(path);
    WriteCompressedBytes(data);
    EndCompressedFile();
    const Bytes file = ReadFileBytes(path);
    // Equality here is byte for byte, so the writer has to compress just as compress2 does at
    // level 9.
    EXPECT_EQ(file, CompressedFileOf(data));
    EXPECT_EQ(InflateFileBody(file, 10), data);
}

TEST_F(CompressedFile, ThreeBuffersMakeOneStreamOfTheirConcatenation) {
    Bytes a(1000, 'a'), b(70000), c = {'z'};
    for (size_t i = 0; i < b.size(); ++i) {
        // The product is shifted before it is cut to a byte: i = 1 gives 7919 >> 3 = 989, stored
        // as 221; i = 2 gives 1979, stored as 187.
        b[i] = uint8_t(i * 7919 >> 3);
    }
    const QString path = dir.filePath("game.qsv");
    BeginCompressedFile(path);
    WriteCompressedBytes(a);
    WriteCompressedBytes(Bytes{});  // nothing for an empty array
    WriteCompressedBytes(b);
    WriteCompressedBytes(c);
    EndCompressedFile();

    Bytes all = a;
    all.insert(all.end(), b.begin(), b.end());
    all.insert(all.end(), c.begin(), c.end());
    const Bytes file = ReadFileBytes(path);
    ASSERT_GT(file.size(), 4u);
    // The size counts all buffers together: 1000 + 70000 + 0 + 1.
    EXPECT_EQ(file[0] | file[1] << 8 | file[2] << 16 | file[3] << 24, 71001);
    EXPECT_EQ(InflateFileBody(file, all.size()), all);

    Bytes source(file.begin() + 4, file.end());
    Bytes destination;
    // InflateBytes takes the stream without the size bytes and empties its source.
    InflateBytes(source, destination, 71001);
    EXPECT_EQ(destination, all);
    EXPECT_TRUE(source.empty());
}

TEST_F(CompressedFile, NoBuffersMakeAnEmptyStream) {
    const QString path = dir.filePath("empty.qsv");
    BeginCompressedFile(path);
    WriteCompressedBytes(Bytes{});
    EndCompressedFile();
    // Even no data makes a valid zlib stream, with header and checksum, so the file is longer than
    // its four zero size bytes.
    EXPECT_EQ(ReadFileBytes(path), CompressedFileOf(Bytes{}));
}

TEST_F(CompressedFile, ReplacesAnOldFileWhole) {
    const QString path = dir.filePath("game.qsv");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Longer than the new file, so that any old tail left behind would break the comparison.
    old.write(QByteArray(5000, 'o'));
    old.close();
    BeginCompressedFile(path);
    WriteCompressedBytes(Bytes{42});
    EndCompressedFile();
    EXPECT_EQ(ReadFileBytes(path), CompressedFileOf(Bytes{42}));
}

TEST_F(CompressedFile, AnUnfinishedFileLeavesTheOldOneAndNoTemporary) {
    const QString path = dir.filePath("game.qsv");
    BeginCompressedFile(path);
    WriteCompressedBytes(Bytes{1, 2, 3});
    EndCompressedFile();
    const Bytes saved = ReadFileBytes(path);

    BeginCompressedFile(path);
    WriteCompressedBytes(Bytes(100000, 9));
    CancelCompressedFile();  // the save failed part-way
    EXPECT_EQ(ReadFileBytes(path), saved);
    EXPECT_EQ(Files(), QStringList{"game.qsv"});

    BeginCompressedFile(path);
    WriteCompressedBytes(Bytes(100, 9));
    BeginCompressedFile(dir.filePath("other.qsv"));  // a new file drops the unfinished one
    // Finishes other.qsv only, with an empty stream; game.qsv keeps its earlier contents.
    EndCompressedFile();
    EXPECT_EQ(ReadFileBytes(path), saved);
    EXPECT_EQ(Files(), (QStringList{"game.qsv", "other.qsv"}));
}

TEST_F(CompressedFile, AWriterDestroyedUnfinishedDropsItsFile) {
    const QString path = dir.filePath("game.qsv");
    {
        CompressedFileWriter writer;
        writer.Begin(path);
        writer.Write(Bytes{1, 2, 3});
        writer.End();
        EXPECT_FALSE(writer.IsOpen());
    }
    const Bytes saved = ReadFileBytes(path);
    EXPECT_EQ(saved, CompressedFileOf(Bytes{1, 2, 3}));

    // A save abandoned by an error part-way.
    try {
        CompressedFileWriter writer;
        writer.Begin(path);
        writer.Write(Bytes(100000, 9));
        EXPECT_TRUE(writer.IsOpen());
        // Unwinding destroys the writer while its file is still open, and the destructor has to
        // drop it.
        throw Error(-1, QStringLiteral("the game state could not be written"));
    } catch (const Error&) {
    }
    EXPECT_EQ(ReadFileBytes(path), saved);
    EXPECT_EQ(Files(), QStringList{"game.qsv"});

    // Two writers at once do not disturb each other.
    CompressedFileWriter first, second;
    first.Begin(dir.filePath("a.qsv"));
    second.Begin(dir.filePath("b.qsv"));
    first.Write(Bytes{7});
    second.Write(Bytes{8, 9});
    // Ended in the opposite order to Begin, so neither writer can depend on being the last one
    // opened.
    second.End();
    first.End();
    EXPECT_EQ(ReadFileBytes(dir.filePath("a.qsv")), CompressedFileOf(Bytes{7}));
    EXPECT_EQ(ReadFileBytes(dir.filePath("b.qsv")), CompressedFileOf(Bytes{8, 9}));
}

TEST_F(CompressedFile, FailedCreateRaisesAndWritesNothing) {
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file stands where the path needs a folder, so the file can't be created.
    EXPECT_THROW(BeginCompressedFile(dir.filePath("blocker/game.qsv")), Error);
    EXPECT_THROW(WriteCompressedBytes(Bytes{1}), Error);  // nothing is open
    EXPECT_THROW(EndCompressedFile(), Error);
    EXPECT_EQ(Files(), QStringList{"blocker"});
}

TEST(InflateBytes, ChecksTheStreamAndTheSize) {
    const Bytes data(300, 'q');
    const Bytes stream = Deflate(data);
    // Filled beforehand to show that old contents are cleared.
    Bytes destination = {1, 2, 3};

    Bytes source = stream;
    InflateBytes(source, destination, 0);  // size 0: empty, no error
    EXPECT_TRUE(destination.empty());
    EXPECT_TRUE(source.empty());

    // The stream inflates to 300 bytes, so 301 and 299 miss by one on either side. The truncated
    // one loses the four checksum bytes and two more.
    const struct {
        const char* what;
        Bytes source;
        int32_t size;
    } failures[] = {
        {"short of the declared size", stream, 301},
        {"beyond the declared size", stream, 299},
        {"negative size", stream, -1},
        {"truncated stream", Bytes(stream.begin(), stream.end() - 6), 300},
        {"not a stream", Bytes(20, 0xAB), 300},
        {"empty source", Bytes{}, 300},
    };
    for (const auto& f : failures) {
        // InflateBytes changes its source, so it gets a copy of the table's entry.
        Bytes s = f.source;
        Bytes d;
        try {
            InflateBytes(s, d, f.size);
            ADD_FAILURE() << f.what;
        } catch (const Error& e) {
            EXPECT_EQ(e.number, -1) << f.what;
            EXPECT_EQ(e.text, "Could not load resource file properly.") << f.what;
        }
    }

    // A size beyond what deflate can make of the source is refused before it
    // is allocated; the densest stream zlib makes still inflates.
    for (const int32_t size : {2147483647, 300 * 1032}) {
        // Deflate expands at most about 1032 to 1, so ten bytes can yield some 10320, far below
        // both sizes.
        Bytes s = Bytes(10, 0);
        Bytes d;
        EXPECT_THROW(InflateBytes(s, d, size), Error) << size;
        EXPECT_TRUE(d.empty()) << size;
    }
    const Bytes zeros(4 * 1024 * 1024, 0);
    Bytes dense = Deflate(zeros);
    // Proves that the stream is near that limit: 4194304 zeros must fit in 4190 bytes or fewer.
    ASSERT_GT(zeros.size() / dense.size(), 1000u);
    InflateBytes(dense, destination, static_cast<int32_t>(zeros.size()));
    EXPECT_EQ(destination, zeros);

    Bytes damaged = stream;
    damaged[damaged.size() / 2] ^= 0xFF;
    EXPECT_THROW(InflateBytes(damaged, destination, 300), Error);
}

}  // namespace
}  // namespace tk

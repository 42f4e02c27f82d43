#include "reports/pages/compression.h"
#include "reports/pages/page_stream.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace mobrivex;

namespace {

QByteArray readAll(TRpStream& stream) {
    QByteArray bytes(stream.Size(), '\0');
    stream.Seek(0, TRpStream::Origin::Beginning);
    stream.Read(bytes.data(), bytes.size());
    return bytes;
}

QByteArray encoded(const QByteArray& plain) {
    TRpStream stream(1 << 24);
    TRpCompress coder(true, stream);
    for (char c : plain)
        coder.Encode(static_cast<quint8>(c));
    coder.Finish();
    return readAll(stream);
}

// Decodes `count` bytes with a fresh decoder; stops at the first failure.
QByteArray decoded(const QByteArray& code, int count, bool* complete = nullptr) {
    TRpStream stream(1 << 24);
    stream.Write(code.constData(), code.size());
    stream.Seek(0, TRpStream::Origin::Beginning);
    TRpCompress decoder(false, stream);
    QByteArray plain;
    quint8 symbol = 0;
    while (plain.size() < count && decoder.Decode(symbol))
        plain.append(static_cast<char>(symbol));
    if (complete)
        *complete = plain.size() == count;
    return plain;
}

QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

} // namespace

// Worked out by hand from the initial complete tree: a byte s below 255
// first codes as the 8 bits of s + 1 below its leading 1, from the root
// down, filling bytes from their lowest bit; 255 sits one level deeper.
// After each symbol the semi-splay halves the depth of its leaf: 8, 4, 2,
// then 1 bit.
TEST(RpCompress, GoldenVectors) {
    const struct {
        QByteArray plain;
        QByteArray code;
    } vectors[] = {
        {QByteArray(), QByteArray()},
        {bytesOf({0x00}), bytesOf({0x80})},
        {bytesOf({0x41}), bytesOf({0x42})},
        {bytesOf({0xFF}), bytesOf({0x00, 0x00})},
        {QByteArray("AAAA"), bytesOf({0x42, 0x47})},
        {QByteArray(4, '\0'), bytesOf({0x80, 0x4F})},
        {QByteArray(8, '\0'), bytesOf({0x80, 0xCF, 0x07})},
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.plain.toHex().toStdString());
        EXPECT_EQ(encoded(v.plain).toHex(), v.code.toHex());
        EXPECT_EQ(decoded(v.code, v.plain.size()), v.plain);
    }
}

TEST(RpCompress, RoundTripsEveryByteValueAndRandomData) {
    QByteArray everyValue;
    for (int round = 0; round < 3; ++round) {
        for (int b = 0; b < 256; ++b)
            everyValue.append(static_cast<char>(round == 1 ? 255 - b : b));
    }
    QRandomGenerator random(20240305);
    QByteArray noise(100000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random.bounded(256));
    QByteArray text;
    for (int i = 0; i < 2000; ++i)
        text += "Oil change " + QByteArray::number(i) + "\r\n";
    for (const QByteArray& plain : {everyValue, noise, text}) {
        bool complete = false;
        EXPECT_EQ(decoded(encoded(plain), plain.size(), &complete), plain);
        EXPECT_TRUE(complete);
    }
    EXPECT_LT(encoded(text).size(), text.size() * 3 / 4);
}

TEST(RpCompress, RunOfEqualBytesCostsOneBitEachAfterTheFirstSymbols) {
    // 8 + 4 + 2 bits for the first three, then one bit each: 1011 bits.
    EXPECT_EQ(encoded(QByteArray(1000, '\0')).size(), 127);
}

TEST(RpCompress, DecodingRefusesThePseudoLeafAndTheEndOfTheStream) {
    // Eight left turns reach inner node 255, whose right child is no byte.
    bool complete = true;
    decoded(bytesOf({0x00, 0x01}), 1, &complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(decoded(bytesOf({0x00, 0x00}), 1), bytesOf({0xFF}));
    decoded(QByteArray(), 1, &complete);
    EXPECT_FALSE(complete);
    decoded(bytesOf({0x00}), 1, &complete); // 255 needs a ninth bit
    EXPECT_FALSE(complete);
}

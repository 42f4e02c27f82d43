/*
 * Codes each byte as the path from the root of a splay tree to the byte's leaf, then splays that
 * leaf so frequent bytes get shorter paths. Encoder and decoder must start from the same tree and
 * splay after each symbol in the same order, or their trees and codes drift apart. After the last
 * Encode, Finish must be called to write the partly filled byte.
 */
#include "reports/pages/compression.h"

#include "reports/pages/page_stream.h"

namespace mobrivex {

// Decoding starts at bit 7 so that the first NextBit reads a fresh byte.
TRpCompress::TRpCompress(bool compressing, TRpStream& stream)
    : bitIndex_(compressing ? 0 : 7), compressing_(compressing), stream_(stream) {
    // Node n's children are 2n+1 and 2n+2, so inner nodes 0 to 255 reach leaves 256 to 512, and
    // byte b sits at leaf 256+b.
    for (int n = 0; n < InnerNodes; ++n) {
        left_[n] = static_cast<quint16>(2 * n + 1);
        right_[n] = static_cast<quint16>(2 * n + 2);
    }
    for (int n = 1; n <= PseudoLeaf; ++n)
        up_[n] = static_cast<quint8>((n - 1) / 2);
}

// Semi-splaying: every second node on the path moves up one level.
void TRpCompress::Splay(int symbol) {
    int a = InnerNodes + symbol;
    do {
        const int c = up_[a];
        if (c != 0) {
            const int d = up_[c];
            int b = left_[d];
            // a takes the place of its parent's sibling b under the grandparent, and b moves into
            // a's old slot under c.
            if (c == b) {
                b = right_[d];
                right_[d] = static_cast<quint16>(a);
            } else {
                left_[d] = static_cast<quint16>(a);
            }
            if (a == left_[c])
                left_[c] = static_cast<quint16>(b);
            else
                right_[c] = static_cast<quint16>(b);
            up_[a] = static_cast<quint8>(d);
            up_[b] = static_cast<quint8>(c);
            a = d;
        } else {
            a = c;
        }
    } while (a != 0);
}

void TRpCompress::Encode(quint8 symbol) {
    std::array<bool, PseudoLeaf> path{};
    int length = 0;
    // Bits are gathered from leaf to root, then sent root first, the order in which Decode walks
    // down.
    for (int n = InnerNodes + symbol; n != 0; n = up_[n])
        path[length++] = right_[up_[n]] == n;
    while (length > 0) {
        if (path[--length])
            outByte_ = static_cast<quint8>(outByte_ | (1u << bitIndex_));
        // Bit 7 was just set, so the byte is full and is written out.
        if (bitIndex_ == 7) {
            stream_.Write(reinterpret_cast<const char*>(&outByte_), 1);
            bitIndex_ = 0;
            outByte_ = 0;
        } else {
            ++bitIndex_;
        }
    }
    Splay(symbol);
}

bool TRpCompress::NextBit(int& bit) {
    if (bitIndex_ == 7) {
        if (stream_.Read(reinterpret_cast<char*>(&inByte_), 1) != 1)
            return false;
        bitIndex_ = 0;
    } else {
        ++bitIndex_;
    }
    bit = (inByte_ >> bitIndex_) & 1;
    return true;
}

bool TRpCompress::Decode(quint8& symbol) {
    int n = 0;
    while (n < InnerNodes) {
        int bit = 0;
        if (!NextBit(bit))
            return false;
        n = bit ? right_[n] : left_[n];
    }
    if (n == PseudoLeaf)
        return false;
    symbol = static_cast<quint8>(n - InnerNodes);
    Splay(symbol);
    return true;
}

void TRpCompress::Finish() {
    // A bitIndex_ of 0 means no bits are pending.
    if (compressing_ && bitIndex_ != 0) {
        stream_.Write(reinterpret_cast<const char*>(&outByte_), 1);
        bitIndex_ = 0;
        outByte_ = 0;
    }
}

} // namespace mobrivex

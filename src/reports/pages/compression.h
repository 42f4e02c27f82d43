#pragma once

#include <QtGlobal>
#include <array>

namespace mobrivex {

class TRpStream;

// The engine's adaptive prefix code: a splay tree of 256 inner nodes (0 the
// root) over the leaves 256 + byte, semi-splayed after every symbol. Bits
// fill each byte from its lowest bit up. The complete tree also holds a
// pseudo-leaf, 512, that stands for no byte: a stream that leads to it is
// not a coded stream.
class TRpCompress {
public:
    static constexpr int InnerNodes = 256;
    static constexpr int PseudoLeaf = 512;

    TRpCompress(bool compressing, TRpStream& stream);
    TRpCompress(const TRpCompress&) = delete;
    TRpCompress& operator=(const TRpCompress&) = delete;

    void Encode(quint8 symbol);
    // False when the stream ends or the code reaches the pseudo-leaf.
    bool Decode(quint8& symbol);
    // Writes the byte of pending bits (the coder's last, partly filled byte).
    void Finish();

private:
    void Splay(int symbol);
    bool NextBit(int& bit);

    quint8 bitIndex_;
    bool compressing_;
    quint8 inByte_ = 0;
    std::array<quint16, InnerNodes> left_{};
    std::array<quint16, InnerNodes> right_{};
    quint8 outByte_ = 0;
    TRpStream& stream_;
    std::array<quint8, PseudoLeaf + 1> up_{};
};

} // namespace mobrivex

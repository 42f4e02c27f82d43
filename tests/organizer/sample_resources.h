#pragma once

#include "organizer/data/internet_resources.h"

namespace mobrivex::test {

// A small resources tree:
// Internet Vehicle Info Resources (open)
//   Cars (open)
//     Dealer          http://dealer.example.com, with a note
//     Parts (closed)
//       Tyres         https://tyres.example.com
//   Empty (a folder with nothing in it)
//   News              ftp://news.example.com
struct SampleResources {
    SampleResources();
    TIIRNode root;
    TIIRNode* cars;
    TIIRNode* dealer;
    TIIRNode* parts;
    TIIRNode* tyres;
    TIIRNode* empty;
    TIIRNode* news;
};

TIIRNode* addResource(TIIRNode* parent, const QString& caption, bool folder, bool open = false,
                      const QString& address = QString(), const QStringList& note = {});

} // namespace mobrivex::test

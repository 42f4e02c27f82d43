/*
 * Builds a small tree of internet resource nodes for tests and screen renders. addResource creates
 * one node with its caption, folder and expanded flags, address and note, and hands ownership to
 * the parent. SampleResources uses it to build an expanded root folder holding an open folder with
 * a linked site and a closed subfolder with a site inside it, an open folder with no children, and
 * a top-level ftp link. The pointers it keeps let tests add further nodes under a chosen folder.
 */
#include "sample_resources.h"

namespace mobrivex::test {

TIIRNode* addResource(TIIRNode* parent, const QString& caption, bool folder, bool open,
                      const QString& address, const QStringList& note) {
    auto node = std::make_unique<TIIRNode>();
    node->caption = caption;
    node->isFolder = folder;
    node->expanded = open;
    node->address = address;
    node->note = note;
    // The parent takes ownership of the node, and the returned pointer is what addChild gives
    // back, which is used to hang further children under the new node.
    return parent->addChild(std::move(node));
}

SampleResources::SampleResources() {
    root.caption = QStringLiteral("Internet Vehicle Info Resources");
    root.isFolder = true;
    root.expanded = true;
    cars = addResource(&root, QStringLiteral("Cars"), true, true);
    dealer = addResource(cars, QStringLiteral("Dealer"), false, false,
                         QStringLiteral("http://dealer.example.com"),
                         {QStringLiteral("Opens at 9"), QStringLiteral("Ask for Sam")});
    parts = addResource(cars, QStringLiteral("Parts"), true, false);
    tyres = addResource(parts, QStringLiteral("Tyres"), false, false,
                        QStringLiteral("https://tyres.example.com"));
    // An open folder with no children, for code paths that must cope with an empty folder.
    empty = addResource(&root, QStringLiteral("Empty"), true, true);
    news = addResource(&root, QStringLiteral("News"), false, false,
                       QStringLiteral("ftp://news.example.com"));
}

} // namespace mobrivex::test

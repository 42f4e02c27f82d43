/*
 * Builds the internet resources page of the main window. A fixed title, picture, object names and
 * two paragraphs of text go to TInformationPage, along with an action that opens the resources
 * dialog on this page's database.
 */
#include "organizer/ui/internet_resources_page.h"

#include "organizer/ui/internet_resources_dialog.h"

namespace mobrivex {

namespace {

const QString Title = QStringLiteral("Internet Vehicle Information Resources");

// Text for Paragraphs, one entry per line. The empty entry sits between the two blocks of text.
const QStringList InformationLines = {
    QStringLiteral("The Internet Vehicle Information Resources book contains links to "),
    QStringLiteral("Internet Web sites that contain useful information related to vehicles."),
    QStringLiteral("Via these links, you can access the Web sites if you have a browser, and"),
    QStringLiteral("access to the Internet.  The Web sites can be organized into folders for"),
    QStringLiteral("easy access.  To view the links or to browse web sites, just double click"),
    QStringLiteral("on the file."),
    QString(),
    QStringLiteral("You can also add your own favorite vehicle related Web sites to the"),
    QStringLiteral("resource book."),
};

} // namespace

TFormInternetInfoResources::TFormInternetInfoResources(Database& db, QWidget* parent)
    : TInformationPage(
          {QStringLiteral("FormInternetInfoResources"), Title, Artwork::Internet,
           QStringLiteral("ImageIIR"), QStringLiteral("LabelIIR"), Paragraphs(InformationLines)},
          [this] { OpenInternetResources(); }, parent),
      db_(db) {}

void TFormInternetInfoResources::OpenInternetResources() {
    // The namespace qualifier calls the free function of the same name, not this member, which
    // would recurse forever.
    mobrivex::OpenInternetResources(db_, this);
}

} // namespace mobrivex

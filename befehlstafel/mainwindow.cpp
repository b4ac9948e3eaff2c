// SPDX-FileCopyrightText: 2026 The Befehlstafel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"

#include "accessibility.h"
#include "blockedinput.h"
#include "captions.h"
#include "colours.h"
#include "commands.h"
#include "commandscript.h"
#include "dialogs.h"
#include "errorreport.h"
#include "framecentring.h"
#include "helpwindow.h"
#include "pathtrust.h"
#include "pictures.h"
#include "privatefolder.h"
#include "processlauncher.h"
#include "qttranslation.h"
#include "safefile.h"
#include "widgets/panel.h"
#include "widgets/speedbutton.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

TFormBefehlstafel *FormBefehlstafel = nullptr;

namespace {

using Handler = void (TFormBefehlstafel::*)(QObject *);

void showCannotCreate()
{
    Befta::dialogs().showMessage(
        u"PiSi-Skript.sh kann nicht anlegen werden! Bitte Verzeichnisse und Rechte prüfen!"_s);
}

QPushButton *bitBtn(QWidget *parent, const char *name, QRect geometry, const QString &caption,
                    const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1StringView(name));
    button->setGeometry(geometry);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, Colours::clSkyBlue);
    Colours::setDarkText(palette);
    button->setPalette(palette);
    return button;
}

Panel *panel(QWidget *parent, const char *name, QRect geometry, const QString &caption,
             const QColor &colour)
{
    auto *result = new Panel(parent);
    result->setObjectName(QLatin1StringView(name));
    result->setGeometry(geometry);
    result->setText(caption);
    QPalette palette = result->palette();
    palette.setColor(QPalette::Window, colour);
    result->setPalette(palette);
    return result;
}

Panel *titlePanel(QWidget *parent, const char *name, QRect geometry, const QString &caption)
{
    Panel *result = panel(parent, name, geometry, caption, Colours::clSkyBlue);
    QPalette palette = result->palette();
    Colours::setDarkText(palette);
    result->setPalette(palette);
    QFont font = result->font();
    font.setItalic(false);
    font.setBold(true);
    result->setFont(font);
    return result;
}

QLabel *image(QWidget *parent, const char *name, QRect geometry, const QPixmap &picture)
{
    auto *result = new QLabel(parent);
    result->setObjectName(QLatin1StringView(name));
    result->setGeometry(geometry);
    result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    result->setPixmap(picture);
    return result;
}

SpeedButton *flag(QWidget *parent, const char *name, QRect geometry, const QString &hint,
                  const Pictures::Pixel &picture)
{
    auto *result = new SpeedButton(parent);
    result->setObjectName(QLatin1StringView(name));
    result->setGeometry(geometry);
    result->setToolTip(hint);
    result->setPicture(Pictures::pixmap(picture));
    return result;
}

} // namespace

TFormBefehlstafel::TFormBefehlstafel(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    Accessibility::install();
    setObjectName(u"FormBefehlstafel"_s);
    setWindowTitle(u"Befehlstafel (Befta V. 1.4)"_s);
    setFixedSize(838, 467);
    Colours::useInfoBkWindow(*this);
    // The italic font names the face that the default font resolves to, which
    // is loaded anyway. Asked for by a family alias such as "Sans Serif", Qt
    // would resolve the italic and the bold face through a fontconfig sort of
    // every font each, milliseconds on a desktop with many fonts.
    QFont italic = font();
    italic.setFamily(QFontInfo(italic).family());
    italic.setItalic(true);
    setFont(italic);

    PanelInformation =
        panel(this, "PanelInformation", {16, 16, 808, 120}, QString(), Colours::clInfoBk());
    const QPixmap kitten = Pictures::pixmap(Pictures::kitten);
    ImagePiSi1 = image(PanelInformation, "ImagePiSi1", {272, 8, 58, 66}, kitten);
    ImagePiSi2 = image(PanelInformation, "ImagePiSi2", {480, 8, 58, 66}, kitten);
    SpeedButtonDeutsch = flag(PanelInformation, "SpeedButtonDeutsch", {688, 8, 31, 22},
                              u"Deutsch"_s, Pictures::flagGerman);
    SpeedButtonEnglisch = flag(PanelInformation, "SpeedButtonEnglisch", {728, 8, 29, 22},
                               u"English"_s, Pictures::flagEnglish);
    SpeedButtonNiederlaendisch = flag(PanelInformation, "SpeedButtonNiederlaendisch",
                                      {769, 8, 29, 22}, u"Netherland"_s, Pictures::flagDutch);
    BitBtnKonsole = bitBtn(PanelInformation, "BitBtnKonsole", {16, 80, 254, 30},
                           u"Aufruf Konsole"_s, QString());
    BitBtnHilfe = bitBtn(PanelInformation, "BitBtnHilfe", {280, 80, 254, 30},
                         u"Anzeige PiSi-Hilfe"_s, u"Anzeige PiSi-Hilfe (pisi ?)"_s);
    BitBtnLizenz = bitBtn(PanelInformation, "BitBtnLizenz", {544, 80, 254, 30},
                          u"Anzeige Hilfe / Lizenz"_s, QString());
    PanelTitelInformation = titlePanel(PanelInformation, "PanelTitelInformation", {336, 8, 144, 66},
                                       u"< Information >"_s);

    PanelBefehle = panel(this, "PanelBefehle", {16, 192, 808, 264}, QString(), Colours::clInfoBk());
    PanelTitelBefehle =
        titlePanel(PanelBefehle, "PanelTitelBefehle", {336, 8, 144, 50}, u"< Befehle >"_s);
    QWidget *b = PanelBefehle;
    BitBtnSR = bitBtn(b, "BitBtnSR", {16, 104, 254, 30}, u"Suchen Paket"_s,
                      u"Suchen Paket - PaketName eingeben! (pisi sr <PaketName>)"_s);
    BitBtnUP = bitBtn(b, "BitBtnUP", {544, 184, 254, 30}, u"Upgrade System"_s,
                      u"Upgrade System (pisi up)"_s);
    BitBtnLR = bitBtn(b, "BitBtnLR", {16, 64, 254, 30}, u"List Repos"_s,
                      u"Anzeige Repositories (pisi lr)"_s);
    BitBtnInfo = bitBtn(b, "BitBtnInfo", {544, 104, 254, 30}, u"Info Paket"_s,
                        u"Information Paket - PaketName eingeben! (pisi info <PaketName>)"_s);
    BitBtnIT = bitBtn(b, "BitBtnIT", {16, 144, 254, 30}, u"Installation Paket"_s,
                      u"Installation Paket - PaketName eingeben! (pisi it <PaketName>)"_s);
    BitBtnRM = bitBtn(b, "BitBtnRM", {544, 144, 254, 30}, u"Loeschen Paket"_s,
                      u"Loeschen Paket - PaketName eingeben! (pisi rm <PaketName>)"_s);
    BitBtnLU = bitBtn(b, "BitBtnLU", {280, 184, 254, 30}, u"Upgradebare Pakete"_s,
                      u"Upgradebare Pakete (pisi lu) - vorher pisi ur! "_s);
    BitBtnCHECK = bitBtn(b, "BitBtnCHECK", {544, 224, 254, 30}, u"Pruefung Pakete"_s,
                         u"Pruefung Pakete - Achtung! kann lange dauern. (pisi check)"_s);
    BitBtnLI = bitBtn(b, "BitBtnLI", {280, 224, 254, 30}, u"Installierte Pakete"_s,
                      u"Installierte Pakete (pisi li)"_s);
    BitBtnClean = bitBtn(b, "BitBtnClean", {16, 184, 254, 30}, u"Aufheben Sperren"_s,
                         u"Aufheben Sperren (pisi clean)"_s);
    BitBtnLN = bitBtn(b, "BitBtnLN", {16, 224, 254, 30}, u"Neueste Pakete"_s,
                      u"Neueste Pakete - Datum eingeben! (pisi ln -s jjjj-mm-tt)"_s);
    BitBtnUR = bitBtn(b, "BitBtnUR", {544, 64, 254, 30}, u"Update Repos"_s,
                      u"Update Repositories (pisi ur)"_s);
    BitBtnREINSTALL =
        bitBtn(b, "BitBtnREINSTALL", {280, 144, 254, 30}, u"Neuinstallation Paket"_s,
               u"Neuinstallation Paket - PaketName eingeben! (pisi it <PaketName> --reinstall)"_s);

    PanelProgrammName =
        panel(this, "PanelProgrammName", {16, 152, 160, 25}, u"PaketName:"_s, Colours::clInfoBk());
    EditPaketName = new QLineEdit(this);
    EditPaketName->setObjectName(u"EditPaketName"_s);
    EditPaketName->setGeometry(184, 152, 640, 23);
    EditPaketName->setToolTip(u"Eingabe PaketName"_s);
    QPalette editPalette = EditPaketName->palette();
    editPalette.setColor(QPalette::Base, Colours::clBackground());
    Colours::setBackgroundText(editPalette);
    EditPaketName->setPalette(editPalette);

    // The tab cycle: each panel's tab stops in its own tab order, then the edit.
    QWidget *const tabCycle[] = {BitBtnKonsole,   BitBtnHilfe,  BitBtnLizenz, BitBtnSR, BitBtnUP,
                                 BitBtnLR,        BitBtnInfo,   BitBtnIT,     BitBtnRM, BitBtnLU,
                                 BitBtnCHECK,     BitBtnLI,     BitBtnClean,  BitBtnLN, BitBtnUR,
                                 BitBtnREINSTALL, EditPaketName};
    for (std::size_t i = 1; i < std::size(tabCycle); ++i)
        setTabOrder(tabCycle[i - 1], tabCycle[i]);
    Captions::nameControls(*this);

    const std::pair<QAbstractButton *, Handler> wiring[] = {
        {SpeedButtonDeutsch, &TFormBefehlstafel::SpeedButtonDeutschClick},
        {SpeedButtonEnglisch, &TFormBefehlstafel::SpeedButtonEnglischClick},
        {SpeedButtonNiederlaendisch, &TFormBefehlstafel::SpeedButtonNiederlaendischClick},
        {BitBtnKonsole, &TFormBefehlstafel::BitBtnKonsoleClick},
        {BitBtnHilfe, &TFormBefehlstafel::BitBtnHilfeClick},
        {BitBtnLizenz, &TFormBefehlstafel::BitBtnLizenzClick},
        {BitBtnLR, &TFormBefehlstafel::BitBtnLRClick},
        {BitBtnUR, &TFormBefehlstafel::BitBtnURClick},
        {BitBtnSR, &TFormBefehlstafel::BitBtnSRClick},
        {BitBtnInfo, &TFormBefehlstafel::BitBtnInfoClick},
        {BitBtnIT, &TFormBefehlstafel::BitBtnITClick},
        {BitBtnREINSTALL, &TFormBefehlstafel::BitBtnREINSTALLClick},
        {BitBtnRM, &TFormBefehlstafel::BitBtnRMClick},
        {BitBtnClean, &TFormBefehlstafel::BitBtnCleanClick},
        {BitBtnLU, &TFormBefehlstafel::BitBtnLUClick},
        {BitBtnUP, &TFormBefehlstafel::BitBtnUPClick},
        {BitBtnLN, &TFormBefehlstafel::BitBtnLNClick},
        {BitBtnLI, &TFormBefehlstafel::BitBtnLIClick},
        {BitBtnCHECK, &TFormBefehlstafel::BitBtnCHECKClick},
    };
    for (const auto &[button, handler] : wiring) {
        connect(button, &QAbstractButton::clicked, this,
                [this, button = button, handler = handler] {
                    if (BlockedInput::waiting())
                        return;
                    Befta::runHandler([&] { (this->*handler)(button); });
                });
    }
}

void TFormBefehlstafel::showCentred()
{
    FrameCentring::onScreen(*this);
    show();
    // The first tab stop, not a panel: a screen reader then starts on a
    // control it can name.
    BitBtnKonsole->setFocus(Qt::OtherFocusReason);
}

void TFormBefehlstafel::FormCreate(QObject *sender)
{
    SkriptSchreiben(sender);
    CaptionsApply();
}

void TFormBefehlstafel::SkriptSchreiben(QObject *)
{
    using namespace Befehlsskript;
    if (state.Sprache == "ge") {
        const ReadResult readResult = readMarker(Path);
        if (!readResult.opened)
            state.SpracheAlt = "..";
        else if (readResult.code)
            state.Sprache = *readResult.code;
    }
    if (mustWrite(state.Sprache, state.SpracheAlt)) {
        // Never written in place: between a check of an existing entry and
        // its opening another name could be swapped in. A file made anew
        // exclusively is ours alone; a terminal still running the old script
        // goes on reading its own copy.
        const std::string language =
            state.Sprache == "ge" ? languageFromEnvironment() : state.Sprache;
        if (!Befta::replaceFile(Path, text(language))) {
            if (const auto stored = rootsScriptLanguage(Path)) {
                UseRootsScript(*stored);
                return;
            }
            showCannotCreate();
            Befta::dialogs().endProgram();
        }
        state.Sprache = language;

        Befta::ProcessLauncher permissions;
        permissions.setCommandLine(Commands::permissionCommand(Path));
        permissions.execute();
    }
    state.SpracheAlt = state.Sprache;
}

void TFormBefehlstafel::UseRootsScript(const std::string &stored)
{
    // Root's script runs as it is. At start its language counts; a flag
    // switch to another one cannot be stored, which the user is told, and
    // OK goes on in the new language.
    const bool starting = state.SpracheAlt == "ge" || state.SpracheAlt == "..";
    if (starting || state.Sprache == "ge" || state.Sprache == stored) {
        state.Sprache = stored;
    } else if (!Befta::dialogs().reportError(
                   u"Cannot store the language in \"%1\": the file belongs to root, and only "
                   "root can replace it (sudo rm %1)."_s.arg(
                       QLatin1StringView(Befehlsskript::Path)))) {
        Befta::dialogs().endProgram();
    }
    state.SpracheAlt = state.Sprache;
}

void TFormBefehlstafel::CaptionsApply()
{
    QtTranslation::use(state.Sprache);
    Captions::apply(*this, state.Sprache);
}

void TFormBefehlstafel::SpeedButtonDeutschClick(QObject *sender)
{
    state.Sprache = "de";
    FormCreate(sender);
}

void TFormBefehlstafel::SpeedButtonEnglischClick(QObject *sender)
{
    state.Sprache = "en";
    FormCreate(sender);
}

void TFormBefehlstafel::SpeedButtonNiederlaendischClick(QObject *sender)
{
    state.Sprache = "nl";
    FormCreate(sender);
}

void TFormBefehlstafel::BitBtnLizenzClick(QObject *) { FormInfo->exec(); }

QString TFormBefehlstafel::PaketNameAbfragen()
{
    const auto prompt = Commands::dialogText(Commands::Dialog::PackageNamePrompt, state.Sprache);
    if (!prompt)
        return state.PaketName;
    if (const auto input = Befta::dialogs().inputQuery(state.PaketName, *prompt, state.PaketName))
        state.PaketName = *input;
    return state.PaketName;
}

void TFormBefehlstafel::SkriptAusfuehren()
{
    // The folder may have changed since the script was written; in one that
    // others could change, the terminal might run their script.
    if (!Befta::holdingFolderIsSafe(Befehlsskript::Path)) {
        showCannotCreate();
        return;
    }
    // The script's line "pisi $2 $3 $4" is unquoted: in an empty folder that
    // nobody else can write, "?" or "mc-*" matches no file and reaches pisi
    // as typed. The folder goes once the terminal has ended.
    const Befta::PrivateFolder folder;
    Befta::ProcessLauncher konsole;
    konsole.setCommandLine(
        Commands::scriptCall(state.Modus, state.Befehl, state.PaketName, state.Zusatz));
    konsole.setOptions(Befta::ProcessLauncher::WaitOnExit);
    konsole.setWorkingFolder(folder.fd());
    konsole.setWaiter(BlockedInput::waitFor);
    konsole.execute();
}

void TFormBefehlstafel::SimpleCommand(const QString &mode, const QString &command)
{
    state.Modus = mode;
    state.Befehl = command;
    state.PaketName.clear();
    state.Zusatz.clear();
    SkriptAusfuehren();
}

void TFormBefehlstafel::PackageCommand(const QString &mode, const QString &command,
                                       const QString &extra, bool confirm)
{
    state.Modus = mode;
    state.Befehl = command;
    state.PaketName = EditPaketName->text();
    state.Zusatz = extra;
    if (state.PaketName.isEmpty()) {
        if (PaketNameAbfragen().isEmpty())
            return;
        EditPaketName->setText(state.PaketName);
    }
    if (confirm) {
        const auto question =
            Commands::dialogText(Commands::Dialog::DeleteConfirmation, state.Sprache);
        if (!question || !Befta::dialogs().askInformation(*question))
            return;
    }
    SkriptAusfuehren();
}

void TFormBefehlstafel::BitBtnKonsoleClick(QObject *)
{
    Befta::ProcessLauncher konsole;
    konsole.setCommandLine(Commands::KonsoleCommand);
    konsole.setOptions(Befta::ProcessLauncher::WaitOnExit);
    konsole.setWaiter(BlockedInput::waitFor);
    konsole.execute();
}

void TFormBefehlstafel::BitBtnHilfeClick(QObject *) { SimpleCommand(u"0"_s, u"?"_s); }
void TFormBefehlstafel::BitBtnLRClick(QObject *) { SimpleCommand(u"0"_s, u"lr"_s); }
void TFormBefehlstafel::BitBtnURClick(QObject *) { SimpleCommand(u"1"_s, u"ur"_s); }
void TFormBefehlstafel::BitBtnCleanClick(QObject *) { SimpleCommand(u"1"_s, u"clean"_s); }
void TFormBefehlstafel::BitBtnLUClick(QObject *) { SimpleCommand(u"0"_s, u"lu"_s); }
void TFormBefehlstafel::BitBtnUPClick(QObject *) { SimpleCommand(u"1"_s, u"up"_s); }
void TFormBefehlstafel::BitBtnLIClick(QObject *) { SimpleCommand(u"0"_s, u"li"_s); }
void TFormBefehlstafel::BitBtnCHECKClick(QObject *) { SimpleCommand(u"1"_s, u"check"_s); }

void TFormBefehlstafel::BitBtnSRClick(QObject *)
{
    PackageCommand(u"0"_s, u"sr"_s, QString(), false);
}
void TFormBefehlstafel::BitBtnInfoClick(QObject *)
{
    PackageCommand(u"0"_s, u"info"_s, QString(), false);
}
void TFormBefehlstafel::BitBtnITClick(QObject *)
{
    PackageCommand(u"1"_s, u"it"_s, QString(), false);
}
void TFormBefehlstafel::BitBtnREINSTALLClick(QObject *)
{
    PackageCommand(u"1"_s, u"it"_s, u"--reinstall"_s, false);
}
void TFormBefehlstafel::BitBtnRMClick(QObject *)
{
    PackageCommand(u"1"_s, u"rm"_s, QString(), true);
}

void TFormBefehlstafel::BitBtnLNClick(QObject *)
{
    const auto prompt = Commands::dialogText(Commands::Dialog::DatePrompt, state.Sprache);
    if (!prompt)
        return;
    const auto date = Befta::dialogs().inputQuery(QString(), *prompt, QString());
    if (!date || date->isEmpty())
        return;
    state.Modus = u"0"_s;
    state.Befehl = u"ln -s"_s + *date;
    state.PaketName.clear();
    state.Zusatz.clear();
    SkriptAusfuehren();
}

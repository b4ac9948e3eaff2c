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
#include "error.h"
#include "errorreport.h"
#include "framecentring.h"
#include "helpwindow.h"
#include "pathtrust.h"
#include "pictures.h"
#include "privatefolder.h"
#include "processlauncher.h"
#include "programend.h"
#include "qttranslation.h"
#include "safefile.h"
#include "texts/controls.h"
#include "texts/messages.h"
#include "widgets/commandbutton.h"
#include "widgets/panel.h"
#include "widgets/speedbutton.h"

#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>

using namespace Qt::Literals::StringLiterals;

TFormBefehlstafel *FormBefehlstafel = nullptr;

namespace {

using Handler = void (TFormBefehlstafel::*)(QObject *);

// On a button: whether its last press came while a handler ran.
constexpr char PressedBusy[] = "befta-pressed-busy";

void showCannotCreate()
{
    Befta::dialogs().showMessage(QString::fromUtf16(Befehlstafel::Texts::CannotCreateScript));
}

QPushButton *bitBtn(QWidget *parent, const char *name, QRect geometry)
{
    auto *button = new Befehlstafel::CommandButton(parent);
    button->setObjectName(QLatin1StringView(name));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, Befehlstafel::Colours::clSkyBlue);
    Befehlstafel::Colours::setDarkText(palette);
    button->setPalette(palette);
    return button;
}

Befehlstafel::Panel *panel(QWidget *parent, const char *name, QRect geometry,
                           const QString &caption, const QColor &colour)
{
    auto *result = new Befehlstafel::Panel(parent);
    result->setObjectName(QLatin1StringView(name));
    result->setGeometry(geometry);
    result->setText(caption);
    QPalette palette = result->palette();
    palette.setColor(QPalette::Window, colour);
    result->setPalette(palette);
    return result;
}

Befehlstafel::Panel *titlePanel(QWidget *parent, const char *name, QRect geometry,
                                const QString &caption)
{
    Befehlstafel::Panel *result =
        panel(parent, name, geometry, caption, Befehlstafel::Colours::clSkyBlue);
    QPalette palette = result->palette();
    Befehlstafel::Colours::setDarkText(palette);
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

Befehlstafel::SpeedButton *flag(QWidget *parent, const char *name, QRect geometry,
                                Befehlstafel::Pictures::Flag country)
{
    auto *result = new Befehlstafel::SpeedButton(parent);
    result->setObjectName(QLatin1StringView(name));
    result->setGeometry(geometry);
    result->setPicture(Befehlstafel::Pictures::flag(country, parent->devicePixelRatioF()));
    return result;
}

} // namespace

TFormBefehlstafel::TFormBefehlstafel(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    Befehlstafel::Accessibility::install();
    setObjectName(u"FormBefehlstafel"_s);
    setWindowTitle(QString::fromUtf16(Befehlstafel::Texts::WindowCaption));
    setFixedSize(838, 467);
    Befehlstafel::Colours::useInfoBkWindow(*this);
    // The italic font names the face that the default font resolves to, which
    // is loaded anyway. Asked for by a family alias such as "Sans Serif", Qt
    // would resolve the italic and the bold face through a fontconfig sort of
    // every font each, milliseconds on a desktop with many fonts.
    QFont italic = font();
    italic.setFamily(QFontInfo(italic).family());
    italic.setItalic(true);
    setFont(italic);

    PanelInformation = panel(this, "PanelInformation", {16, 16, 808, 120}, QString(),
                             Befehlstafel::Colours::clInfoBk());
    const QPixmap kitten = Befehlstafel::Pictures::kitten(devicePixelRatioF());
    ImagePiSi1 = image(PanelInformation, "ImagePiSi1", {272, 8, 58, 66}, kitten);
    ImagePiSi2 = image(PanelInformation, "ImagePiSi2", {480, 8, 58, 66}, kitten);
    SpeedButtonDeutsch = flag(PanelInformation, "SpeedButtonDeutsch", {688, 8, 31, 22},
                              Befehlstafel::Pictures::Flag::Germany);
    SpeedButtonEnglisch = flag(PanelInformation, "SpeedButtonEnglisch", {728, 8, 29, 22},
                               Befehlstafel::Pictures::Flag::England);
    SpeedButtonNiederlaendisch = flag(PanelInformation, "SpeedButtonNiederlaendisch",
                                      {769, 8, 29, 22}, Befehlstafel::Pictures::Flag::Netherlands);
    BitBtnKonsole = bitBtn(PanelInformation, "BitBtnKonsole", {16, 80, 254, 30});
    BitBtnHilfe = bitBtn(PanelInformation, "BitBtnHilfe", {280, 80, 254, 30});
    BitBtnLizenz = bitBtn(PanelInformation, "BitBtnLizenz", {544, 80, 254, 30});
    PanelTitelInformation = titlePanel(PanelInformation, "PanelTitelInformation", {336, 8, 144, 66},
                                       QString::fromUtf16(Befehlstafel::Texts::InformationTitle));

    PanelBefehle = panel(this, "PanelBefehle", {16, 192, 808, 264}, QString(),
                         Befehlstafel::Colours::clInfoBk());
    PanelTitelBefehle = titlePanel(PanelBefehle, "PanelTitelBefehle", {336, 8, 144, 50}, QString());
    QWidget *b = PanelBefehle;
    BitBtnSR = bitBtn(b, "BitBtnSR", {16, 104, 254, 30});
    BitBtnUP = bitBtn(b, "BitBtnUP", {544, 184, 254, 30});
    BitBtnLR = bitBtn(b, "BitBtnLR", {16, 64, 254, 30});
    BitBtnInfo = bitBtn(b, "BitBtnInfo", {544, 104, 254, 30});
    BitBtnIT = bitBtn(b, "BitBtnIT", {16, 144, 254, 30});
    BitBtnRM = bitBtn(b, "BitBtnRM", {544, 144, 254, 30});
    BitBtnLU = bitBtn(b, "BitBtnLU", {280, 184, 254, 30});
    BitBtnCHECK = bitBtn(b, "BitBtnCHECK", {544, 224, 254, 30});
    BitBtnLI = bitBtn(b, "BitBtnLI", {280, 224, 254, 30});
    BitBtnClean = bitBtn(b, "BitBtnClean", {16, 184, 254, 30});
    BitBtnLN = bitBtn(b, "BitBtnLN", {16, 224, 254, 30});
    BitBtnUR = bitBtn(b, "BitBtnUR", {544, 64, 254, 30});
    BitBtnREINSTALL = bitBtn(b, "BitBtnREINSTALL", {280, 144, 254, 30});

    PanelProgrammName = panel(this, "PanelProgrammName", {16, 152, 160, 25}, QString(),
                              Befehlstafel::Colours::clInfoBk());
    EditPaketName = new QLineEdit(this);
    EditPaketName->setObjectName(u"EditPaketName"_s);
    EditPaketName->setGeometry(184, 152, 640, 23);
    QPalette editPalette = EditPaketName->palette();
    editPalette.setColor(QPalette::Base, Befehlstafel::Colours::clBackground());
    Befehlstafel::Colours::setBackgroundText(editPalette);
    EditPaketName->setPalette(editPalette);

    // The tab cycle: each panel's tab stops in its own tab order, then the edit.
    QWidget *const tabCycle[] = {BitBtnKonsole,   BitBtnHilfe,  BitBtnLizenz, BitBtnSR, BitBtnUP,
                                 BitBtnLR,        BitBtnInfo,   BitBtnIT,     BitBtnRM, BitBtnLU,
                                 BitBtnCHECK,     BitBtnLI,     BitBtnClean,  BitBtnLN, BitBtnUR,
                                 BitBtnREINSTALL, EditPaketName};
    for (std::size_t i = 1; i < std::size(tabCycle); ++i)
        setTabOrder(tabCycle[i - 1], tabCycle[i]);
    Befehlstafel::Captions::putDesign(*this);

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
    // One handler at a time. A screen reader's press skips Qt's modality
    // and the input filter of the wait: it presses the button at once and
    // clicks it 100 ms later, when a prompt or the terminal may have ended.
    // So a click counts only when no handler runs and its press came while
    // no prompt and no terminal was open.
    for (const auto &wire : wiring) {
        connect(wire.first, &QAbstractButton::pressed, this, [button = wire.first] {
            button->setProperty(PressedBusy, QApplication::activeModalWidget() != nullptr
                                                 || Befehlstafel::BlockedInput::waiting());
        });
        connect(wire.first, &QAbstractButton::clicked, this,
                [this, button = wire.first, handler = wire.second] {
                    const bool pressedBusy = button->property(PressedBusy).toBool();
                    button->setProperty(PressedBusy, false);
                    if (m_handlerRunning || pressedBusy)
                        return;
                    const QScopedValueRollback running(m_handlerRunning, true);
                    Befta::runHandler([&] { (this->*handler)(button); });
                });
    }
}

void TFormBefehlstafel::showCentred()
{
    Befehlstafel::FrameCentring::onScreen(*this);
    show();
    // The first tab stop, not a panel: a screen reader then starts on a
    // control it can name.
    BitBtnKonsole->setFocus(Qt::OtherFocusReason);
}

void TFormBefehlstafel::FormCreate(QObject *sender)
{
    SkriptSchreiben(sender);
    applyCaptions();
}

void TFormBefehlstafel::SkriptSchreiben(QObject *)
{
    using namespace Befehlstafel::Befehlsskript;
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
        if (!writeScript(language)) {
            if (const auto stored = rootsScriptLanguage(Path)) {
                useRootsScript(*stored);
                return;
            }
            showCannotCreate();
            Befta::endProgram();
        }
        state.Sprache = language;
        if (FormInfo)
            FormInfo->followUnstored({});

        Befta::ProcessLauncher permissions;
        permissions.setCommandLine(Befehlstafel::Commands::permissionCommand(Path));
        permissions.execute();
    }
    state.SpracheAlt = state.Sprache;
}

bool TFormBefehlstafel::writeScript(const std::string &language) const
{
    // At start a failed write leaves whatever stood at the path; going on
    // from the error report would run that, so it counts as not created.
    const bool starting = state.SpracheAlt == "ge" || state.SpracheAlt == "..";
    try {
        return Befta::replaceFile(Befehlstafel::Befehlsskript::Path,
                                  Befehlstafel::Befehlsskript::text(language));
    } catch (const Befta::Error &) {
        if (!starting)
            throw;
        return false;
    }
}

void TFormBefehlstafel::startOver()
{
    Befta::dialogs().showMessage(
        Befehlstafel::Texts::message(Befehlstafel::Texts::Message::ScriptChanged, state.Sprache)
            .arg(QLatin1StringView(Befehlstafel::Befehlsskript::Path)));
    state.SpracheAlt = "..";
    FormCreate(this);
}

void TFormBefehlstafel::useRootsScript(const std::string &stored)
{
    // Root's script runs as it is. At start its language counts; a flag
    // switch to another one cannot be stored, which the user is told, and
    // the window goes on in the new language. The help window cannot learn
    // it from the script, so it is told too.
    const bool starting = state.SpracheAlt == "ge" || state.SpracheAlt == "..";
    if (starting || state.Sprache == "ge" || state.Sprache == stored) {
        state.Sprache = stored;
    } else {
        Befta::dialogs().showInformation(
            Befehlstafel::Texts::message(Befehlstafel::Texts::Message::RootsScript, state.Sprache)
                .arg(QLatin1StringView(Befehlstafel::Befehlsskript::Path)));
    }
    if (FormInfo)
        FormInfo->followUnstored(state.Sprache == stored ? std::string() : state.Sprache);
    state.SpracheAlt = state.Sprache;
}

void TFormBefehlstafel::applyCaptions()
{
    // The terminals started from here speak it too, where they have a text
    // of their own (the konsole adapter's message box).
    qputenv("BEFTA_LANGUAGE", QByteArray::fromStdString(state.Sprache));
    Befehlstafel::QtTranslation::use(state.Sprache);
    Befehlstafel::Captions::apply(*this, state.Sprache);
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
    const auto prompt = Befehlstafel::Texts::dialogText(
        Befehlstafel::Texts::Dialog::PackageNamePrompt, state.Sprache);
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
    if (!Befta::holdingFolderIsSafe(Befehlstafel::Befehlsskript::Path)) {
        showCannotCreate();
        return;
    }
    // What runs is checked, not only where it lies: a file put at the path
    // after the start (a full /tmp, a removed root's script) is not ours.
    const auto script =
        Befehlstafel::Befehlsskript::openOwnScript(Befehlstafel::Befehlsskript::Path, false);
    if (!script) {
        startOver();
        return;
    }
    // The script's line "pisi $2 $3 $4" is unquoted: in an empty folder that
    // nobody else can write, "?" or "mc-*" matches no file and reaches pisi
    // as typed. The folder goes once the terminal has ended.
    const Befta::PrivateFolder folder;
    Befta::ProcessLauncher konsole;
    konsole.setCommandLine(Befehlstafel::Commands::scriptCall(state.Modus, state.Befehl,
                                                              state.PaketName, state.Zusatz));
    konsole.setOptions(Befta::ProcessLauncher::WaitOnExit);
    konsole.setWorkingFolder(folder.fd());
    konsole.setWaiter(Befehlstafel::BlockedInput::waitFor);
    // Only the owner, the user or root, can have changed the entry since.
    if (!Befehlstafel::Befehlsskript::stillNames(Befehlstafel::Befehlsskript::Path, *script)) {
        startOver();
        return;
    }
    konsole.execute();
}

void TFormBefehlstafel::runSimpleCommand(const QString &mode, const QString &command)
{
    state.Modus = mode;
    state.Befehl = command;
    state.PaketName.clear();
    state.Zusatz.clear();
    SkriptAusfuehren();
}

void TFormBefehlstafel::runPackageCommand(const QString &mode, const QString &command,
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
        const auto question = Befehlstafel::Texts::dialogText(
            Befehlstafel::Texts::Dialog::DeleteConfirmation, state.Sprache);
        if (!question || !Befta::dialogs().askInformation(*question))
            return;
    }
    SkriptAusfuehren();
}

void TFormBefehlstafel::BitBtnKonsoleClick(QObject *)
{
    Befta::ProcessLauncher konsole;
    konsole.setCommandLine(Befehlstafel::Commands::KonsoleCommand);
    konsole.setOptions(Befta::ProcessLauncher::WaitOnExit);
    konsole.setWaiter(Befehlstafel::BlockedInput::waitFor);
    konsole.execute();
}

void TFormBefehlstafel::BitBtnHilfeClick(QObject *) { runSimpleCommand(u"0"_s, u"?"_s); }
void TFormBefehlstafel::BitBtnLRClick(QObject *) { runSimpleCommand(u"0"_s, u"lr"_s); }
void TFormBefehlstafel::BitBtnURClick(QObject *) { runSimpleCommand(u"1"_s, u"ur"_s); }
void TFormBefehlstafel::BitBtnCleanClick(QObject *) { runSimpleCommand(u"1"_s, u"clean"_s); }
void TFormBefehlstafel::BitBtnLUClick(QObject *) { runSimpleCommand(u"0"_s, u"lu"_s); }
void TFormBefehlstafel::BitBtnUPClick(QObject *) { runSimpleCommand(u"1"_s, u"up"_s); }
void TFormBefehlstafel::BitBtnLIClick(QObject *) { runSimpleCommand(u"0"_s, u"li"_s); }
void TFormBefehlstafel::BitBtnCHECKClick(QObject *) { runSimpleCommand(u"1"_s, u"check"_s); }

void TFormBefehlstafel::BitBtnSRClick(QObject *)
{
    runPackageCommand(u"0"_s, u"sr"_s, QString(), false);
}
void TFormBefehlstafel::BitBtnInfoClick(QObject *)
{
    runPackageCommand(u"0"_s, u"info"_s, QString(), false);
}
void TFormBefehlstafel::BitBtnITClick(QObject *)
{
    runPackageCommand(u"1"_s, u"it"_s, QString(), false);
}
void TFormBefehlstafel::BitBtnREINSTALLClick(QObject *)
{
    runPackageCommand(u"1"_s, u"it"_s, u"--reinstall"_s, false);
}
void TFormBefehlstafel::BitBtnRMClick(QObject *)
{
    runPackageCommand(u"1"_s, u"rm"_s, QString(), true);
}

void TFormBefehlstafel::BitBtnLNClick(QObject *)
{
    const auto prompt =
        Befehlstafel::Texts::dialogText(Befehlstafel::Texts::Dialog::DatePrompt, state.Sprache);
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

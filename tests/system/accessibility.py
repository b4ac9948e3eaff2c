# SPDX-FileCopyrightText: 2026 The Befehlstafel authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader meets in Befehlstafel, read through the AT-SPI bus.

Reads the German window, switches to English, Dutch and back with the flags
(through their Press actions, as a screen reader user would), and opens the
package-name prompt and the removal question in each language. Prints one
line per language; ends with a message starting "FAIL:" at the first fault.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

TITLE = 'Befehlstafel (Befta V. 1.4)'
# The flag buttons: name, description, language.
FLAGS = [('Deutsch', 'Deutsch', 'de'), ('English', 'English', 'en'),
         ('Nederlands', 'Netherland', 'nl')]
# Per language: the field's name and description, the search button's name
# and description, the removal button's name, the prompt, the question.
LANGUAGES = {
    'de': ('PaketName:', 'Eingabe PaketName', 'Suchen Paket',
           'Suchen Paket - PaketName eingeben! (pisi sr <PaketName>)',
           'Loeschen Paket',
           'Bei dieser Funktion muss ein PaketName eingegeben sein!\n'
           'PaketName:',
           'Soll Programm wirklich geloescht werden?'),
    'en': ('Package-Name:', 'Insert Package-Name', 'Search Package',
           'Search Package - Insert Package-Name! '
           '(pisi sr <package-name>)',
           'Remove Package',
           'This function must be a package name must be entered!\n'
           'package-name:',
           'Should the program be deleted really?'),
    'nl': ('Pakketnaam:', 'Voer de pakketnaam in', 'Pakket zoeken',
           'Pakket zoeken \u2013 pakketnaam invoeren! '
           '(pisi sr <package-name>)',
           'Pakket verwijderen',
           'Bij deze functie dient een pakketnaam ingevoerd te worden!\n'
           'package-name:',
           'Moet het programma nu echt verwijderd?'),
}
# The only texts that German and English share; Dutch shares none.
# Per language: the names of the prompt's Cancel and the question's No, the
# buttons that run nothing (Qt's own translations).
STOP_BUTTONS = {'de': ('Abbrechen', 'Nein'), 'en': ('Cancel', 'No'),
                'nl': ('Annuleren', 'Nee')}
SAME_IN_DE_AND_EN = {'Upgrade System', 'Upgrade System (pisi up)',
                     'Update Repositories (pisi ur)'}
FLAG_TEXTS = {text for flag in FLAGS for text in flag[:2]}


def fail(message):
    sys.exit(f'FAIL: {message}')


def pump(seconds):
    """Lets events arrive for SECONDS, as a screen reader's main loop does."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait(what, probe, seconds=20):
    deadline = time.monotonic() + seconds
    while not (result := probe()):
        if time.monotonic() > deadline:
            fail(what)
        pump(0.1)
    return result


def tree(node):
    yield node
    for child in node:
        if child is not None:
            yield from tree(child)


def has(node, state):
    return node.getState().contains(state)


def focused(node):
    return next((n for n in tree(node) if has(n, pyatspi.STATE_FOCUSED)
                 and n.getRole() != pyatspi.ROLE_PANEL), None)


def controls(window):
    roles = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT)
    return [n for n in tree(window) if n.getRole() in roles]


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index('Press'))


def named(window, name, role=pyatspi.ROLE_PUSH_BUTTON):
    found = [n for n in controls(window)
             if n.name == name and n.getRole() == role]
    if len(found) != 1:
        fail(f'{len(found)} controls named {name!r}')
    return found[0]


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == 'Befehlstafel':
            return app
    return None


def dialog(app):
    """The shown dialog or alert of the application, if any."""
    roles = (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
    # A dialog that closes while the list is read is gone before the list
    # says so (Qt 6.8): its entry is None, or its object is no longer there.
    try:
        return next((w for w in app if w is not None and w.getRole() in roles
                     and has(w, pyatspi.STATE_SHOWING)), None)
    except GLib.GError:
        return None


def answer(app, text, field_named, stop):
    """Checks the open dialog's text and buttons, then closes it with the
    button named STOP, which runs no command. The focus says nothing here: a
    loaded session may not have reported it yet, and the default button
    would run the command."""
    box = wait(f'no dialog with {text!r}', lambda: dialog(app))
    texts = [n.name for n in tree(box) if n.getRole() == pyatspi.ROLE_LABEL]
    if text not in texts:
        fail(f'the dialog shows {texts}, not {text!r}')
    # The focus first, so that the default button is known to be focused.
    field = wait('no focus in the dialog', lambda: focused(box))
    if field_named:
        if (field.getRole(), field.name) != (pyatspi.ROLE_TEXT, text):
            fail(f'the prompt focuses {field.getRoleName()} {field.name!r}')
    buttons = [n for n in tree(box) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    if len(buttons) < 2 or not all(b.name for b in buttons):
        fail(f'the dialog buttons are {[b.name for b in buttons]}')
    stops = [b for b in buttons if b.name == stop]
    if len(stops) != 1:
        fail(f'no single {stop!r} among the dialog buttons '
             f'{[b.name for b in buttons]}')
    press(stops[0])
    wait('the dialog stays open', lambda: not dialog(app))


def check(app, window, language, before, descriptions):
    field_name, field_hint, search, search_hint, remove, prompt, question = \
        LANGUAGES[language]
    field = wait(f'no field named {field_name!r}', lambda: next(
        (n for n in controls(window) if n.name == field_name), None))
    if field.description != field_hint:
        fail(f'the field is described as {field.description!r}')
    labels = [r.getTarget(0).name for r in field.getRelationSet()
              if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
    if labels != [field_name]:
        fail(f'the field is labelled by {labels}')
    for name, hint in [f[:2] for f in FLAGS] + [(search, search_hint)]:
        if named(window, name).description != hint:
            fail(f'{name} is described as {named(window, name).description!r}')
    buttons = [n for n in controls(window)
               if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    names = [b.name for b in buttons]
    if len(buttons) != 19 or '' in names or len(set(names)) != 19:
        fail(f'the buttons are named {names}')
    hinted = [b for b in buttons if b.description]
    if len(hinted) != 17:
        fail(f'{19 - len(hinted)} buttons have no description')

    texts = [t for n in controls(window) for t in (n.name, n.description)]
    if before:
        kept = {a for a, b in zip(before[1], texts) if a == b and a}
        pair = {before[0], language}
        shared = SAME_IN_DE_AND_EN if pair == {'de', 'en'} else set()
        if kept != FLAG_TEXTS | shared:
            fail(f'after {before[0]}, these texts stayed: {kept - FLAG_TEXTS}')
        # A screen reader that keeps what it read learns of each new hint.
        new = {b for a, b in zip(before[1][1::2], texts[1::2]) if a != b}
        wait(f'no change announced for some of {new}',
             lambda: new <= set(descriptions), 5)

    field.queryEditableText().setTextContents('')
    press(named(window, search))
    cancel, no = STOP_BUTTONS[language]
    answer(app, prompt, True, cancel)
    field.queryEditableText().setTextContents('mc')
    press(named(window, remove))
    answer(app, question, False, no)
    field.queryEditableText().setTextContents('')
    return texts


def main():
    # The descriptions of the controls that announced a new one; Qt names
    # the control, not the text, in the event.
    descriptions = []
    pyatspi.Registry.registerEventListener(
        lambda event: descriptions.append(event.source.description),
        'object:property-change:accessible-description')
    app = wait('Befehlstafel is not on the accessibility bus', application)
    window = wait('no main window', lambda: next(
        (w for w in app if w.name == TITLE), None))
    if window.getRole() != pyatspi.ROLE_FRAME:
        fail(f'the main window is a {window.getRoleName()}, not a frame')
    first = wait('nothing has the focus', lambda: focused(window))
    if (first.getRole(), first.name) != (pyatspi.ROLE_PUSH_BUTTON,
                                         'Aufruf Konsole'):
        fail(f'the first focus rests on {first.getRoleName()} {first.name!r}')

    before = None
    for language in ('de', 'en', 'nl', 'de'):
        if before:
            descriptions.clear()
            flag = next(f[0] for f in FLAGS if f[2] == language)
            press(named(window, flag))
        before = (language, check(app, window, language, before, descriptions))
        print(f'{language}: names, descriptions and dialogs read back')


if __name__ == '__main__':
    main()

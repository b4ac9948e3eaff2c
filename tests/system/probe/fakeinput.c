/*
 * SPDX-FileCopyrightText: 2026 The Befehlstafel authors
 * SPDX-License-Identifier: GPL-3.0-or-later
 *
 * Input as a person gives it, on a KWin Wayland session, through KWin's
 * fake-input protocol (KWin must let this client use it):
 *
 *   fakeinput STEP...
 *     move X Y     the pointer to X,Y of the screen
 *     click        a left click
 *     key CODE     a press and release of the Linux key code CODE
 *     shifted CODE the same with Shift held (capitals and signs)
 *     touch X Y    a tap at X,Y
 *     sleep MS
 *
 * Each step has reached the compositor before the next one starts. Ends
 * with 2 when the compositor offers no fake input.
 */
#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input *fakeInput;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fakeInput = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void globalRemove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registryListener = {global, globalRemove};

static void pause_ms(long ms)
{
    struct timespec delay = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&delay, NULL);
}

int main(int argc, char **argv)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fputs("fakeinput: no Wayland display\n", stderr);
        return 2;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, NULL);
    wl_display_roundtrip(display);
    if (!fakeInput) {
        fputs("fakeinput: the compositor offers no org_kde_kwin_fake_input 4\n", stderr);
        return 2;
    }
    org_kde_kwin_fake_input_authenticate(fakeInput, "befta tests", "input as a person gives it");
    const uint32_t buttonLeft = 0x110;
    for (int i = 1; i < argc; ++i) {
        const char *step = argv[i];
        if (strcmp(step, "move") == 0 && i + 2 < argc) {
            org_kde_kwin_fake_input_pointer_motion_absolute(
                fakeInput, wl_fixed_from_int(atoi(argv[i + 1])), wl_fixed_from_int(atoi(argv[i + 2])));
            i += 2;
        } else if (strcmp(step, "click") == 0) {
            org_kde_kwin_fake_input_button(fakeInput, buttonLeft, WL_POINTER_BUTTON_STATE_PRESSED);
            wl_display_roundtrip(display);
            pause_ms(50);
            org_kde_kwin_fake_input_button(fakeInput, buttonLeft, WL_POINTER_BUTTON_STATE_RELEASED);
        } else if ((strcmp(step, "key") == 0 || strcmp(step, "shifted") == 0) && i + 1 < argc) {
            const uint32_t code = (uint32_t)atoi(argv[++i]);
            const uint32_t keyLeftShift = 42;
            const int shifted = strcmp(step, "shifted") == 0;
            if (shifted) {
                org_kde_kwin_fake_input_keyboard_key(fakeInput, keyLeftShift, WL_KEYBOARD_KEY_STATE_PRESSED);
                wl_display_roundtrip(display);
            }
            org_kde_kwin_fake_input_keyboard_key(fakeInput, code, WL_KEYBOARD_KEY_STATE_PRESSED);
            wl_display_roundtrip(display);
            pause_ms(50);
            org_kde_kwin_fake_input_keyboard_key(fakeInput, code, WL_KEYBOARD_KEY_STATE_RELEASED);
            if (shifted) {
                wl_display_roundtrip(display);
                org_kde_kwin_fake_input_keyboard_key(fakeInput, keyLeftShift, WL_KEYBOARD_KEY_STATE_RELEASED);
            }
        } else if (strcmp(step, "touch") == 0 && i + 2 < argc) {
            org_kde_kwin_fake_input_touch_down(fakeInput, 0, wl_fixed_from_int(atoi(argv[i + 1])),
                                               wl_fixed_from_int(atoi(argv[i + 2])));
            org_kde_kwin_fake_input_touch_frame(fakeInput);
            wl_display_roundtrip(display);
            pause_ms(50);
            org_kde_kwin_fake_input_touch_up(fakeInput, 0);
            org_kde_kwin_fake_input_touch_frame(fakeInput);
            i += 2;
        } else if (strcmp(step, "sleep") == 0 && i + 1 < argc) {
            wl_display_roundtrip(display);
            pause_ms(atol(argv[++i]));
        } else {
            fprintf(stderr, "fakeinput: unknown step %s\n", step);
            return 2;
        }
        if (wl_display_roundtrip(display) < 0) {
            fputs("fakeinput: the compositor closed the connection\n", stderr);
            return 2;
        }
        pause_ms(60);
    }
    wl_display_disconnect(display);
    return 0;
}

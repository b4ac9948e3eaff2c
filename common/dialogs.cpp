#include "dialogs.h"
#include <cstdlib>
namespace Befta {
namespace {
class QtDialogs : public Dialogs {
public:
    void showMessage(const QString &) override {}
    bool askInformation(const QString &) override { return false; }
    std::optional<QString> inputQuery(const QString &, const QString &, const QString &) override { return {}; }
    bool reportError(const QString &) override { return true; }
    [[noreturn]] void endProgram() override { std::_Exit(0); }
};
Dialogs *current = nullptr;
}
Dialogs &dialogs() { static QtDialogs qt; return current ? *current : qt; }
void setDialogs(Dialogs *d) { current = d; }
}

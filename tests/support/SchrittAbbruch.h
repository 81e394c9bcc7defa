#pragma once

#include "Dateischritt.h"

#include <QString>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

// One phase of a file step at which a process dies, and whether the step stands afterwards.
struct tAbbruch {
    const char* phase;
    bool bestaetigt;
};

// The phases of a file step in their order: before the commit the step is undone, after it the
// next opening completes it.
inline auto JedeSchrittphase() {
    return ::testing::Values(tAbbruch{"Geschrieben", false}, tAbbruch{"Vermerkt", false},
                             tAbbruch{"Bestaetigt", true}, tAbbruch{"Umbenannt", true});
}

inline std::string SchrittphaseName(const ::testing::TestParamInfo<tAbbruch>& info) {
    return info.param.phase;
}

// Runs arbeit in a child process that kills itself, as a power cut would, when its file step
// reaches the phase; fails the test when the child ended any other way.
inline void ImKindAmSchrittAbbrechen(const QString& phase, const std::function<void()>& arbeit) {
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        SchrittPhase::Anmeldung halt([phase](const QString& p) {
            if (p == phase)
                std::raise(SIGKILL);
        });
        arbeit();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "Die Phase wurde nicht erreicht";
}

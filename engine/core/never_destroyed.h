// Storage for an engine-wide record that is reached without a call and lives until the
// process ends: constant-initialised, so no first-use guard and no static-initialisation
// order to respect, and never destroyed, so code running at exit can still read it.
#pragma once

template <class T>
union NeverDestroyed {
    T value;
    constexpr NeverDestroyed() : value() {}
    ~NeverDestroyed() {}
};

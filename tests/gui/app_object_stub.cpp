// The keyboard window's code reaches the program's application object
// through start-up steps and restart requests that these tests never run;
// the test program's application is another one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/app/mirel_app.h"

mirelApp& wxGetApp() {
    ADD_FAILURE() << "the program's application object was asked for";
    std::abort();
}

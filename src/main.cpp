#include "gui/app/mirel_app.h"

wxIMPLEMENT_APP(mirelApp);

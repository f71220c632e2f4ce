/*
 * Defines the application base's constructor and destructor, both defaulted.
 */
#include "CRootApp.h"

CRootApp::CRootApp() = default;
CRootApp::~CRootApp() = default;

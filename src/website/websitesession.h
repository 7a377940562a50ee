#pragma once

#include "exchange/exchangesession.h"

// The session as far as the website reaches. The website keeps no state of
// its own; its operations take this type, so they cannot reach the web
// publishing state above it.
struct WebsiteLayer : ExchangeLayer {};

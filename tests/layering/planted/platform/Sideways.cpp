// platform and framework are peers: neither may include the other.
#include "framework/Application.h"

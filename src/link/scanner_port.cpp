#include "link/scanner_port.h"

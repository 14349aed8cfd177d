/*
 * Defines the one shared string, which static initialisation leaves empty.
 */
#include "core/services/CurrentItemText.h"

std::string CurrentItemText;

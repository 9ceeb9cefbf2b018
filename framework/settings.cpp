/*
 * Defines the one settings object, starting from the header's member defaults.
 */
#include "framework/settings.h"

FrameworkSettings framework_settings;

/*
 * Defines the virtual destructor, so that deleting through the base class runs the derived one.
 */
#include "theora/TheoraDataSource.h"

TheoraDataSource::~TheoraDataSource() = default;

/*
 * Defines one global integer, visible to other units, starting at 1.
 */
namespace qortest
{
int g_supportLinked = 1;
}

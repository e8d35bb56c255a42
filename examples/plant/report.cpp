#include <stdio.h>

// One line with a result and its certainty.
void Report(const char *what, double certainty)
{
	char text[120];
	sprintf(text, "%s: %.3f", what, certainty);
	put_box(text);
}

int before;
#pragma wave n((((((((((((((((((((((((((((((((((((((((
int after;

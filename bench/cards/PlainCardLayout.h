#pragma once

class CardReport;

// The workstation card laid out by hand from its rows, as a plain program would print it: the
// title page, the profile's heading, the hazard table and every hazard's details with the same
// texts, each broken into lines at its column's width with QFontMetricsF, each band as high as
// its lines, a new page with its header and footer when a band does not fit; the pages made.
int layOutCardByHand(const CardReport& card);

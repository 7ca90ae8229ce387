#pragma once

class QStandardItem;

// The pictures of a place node: a place, the selected place, a place with a share.
void SetPlaceIcons(QStandardItem* item, bool withShare);

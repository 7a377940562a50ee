# Radicale's own storage, refusing to store an item whose text holds the
# text in CALDAV_REFUSE: Radicale answers such a PUT with 400 Bad Request,
# as it does for an item it cannot read.
import os

from radicale.storage import multifilesystem


class Collection(multifilesystem.Collection):
    def upload(self, href, item):
        if os.environ["CALDAV_REFUSE"] in item.serialize():
            raise ValueError("refused by the server's rule")
        return super().upload(href, item)


class Storage(multifilesystem.Storage):
    _collection_class = Collection

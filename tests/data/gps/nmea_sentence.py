"""What the log generators share: an NMEA sentence with its checksum."""


def checksum(body):
    total = 0
    for c in body.encode("ascii"):
        total ^= c
    return "%02X" % total


def sentence(body):
    return "$%s*%s\r\n" % (body, checksum(body))

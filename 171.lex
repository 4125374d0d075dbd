/usr/share/hunspell/en_US

en_US

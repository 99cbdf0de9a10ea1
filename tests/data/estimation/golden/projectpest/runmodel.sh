#!/bin/sh
exec '/opt/nivor2/bin/NIVOR2_PROJPEST_RUN' './pest/pestargs.txt'

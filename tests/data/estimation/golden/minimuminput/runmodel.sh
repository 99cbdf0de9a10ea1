#!/bin/sh
exec '/opt/nivor2/bin/NIVOR2_PEST_RUN' './pest/pestargs.txt'

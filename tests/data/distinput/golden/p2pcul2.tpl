ptf @
* parameter data
2LF=@2LF@
* template and model input files
./DistInput/cul2.tpl     ./sbgro040.cul

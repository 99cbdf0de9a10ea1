ptf $
*MAIZE GENOTYPE COEFFICIENTS
! Test cultivars for the maize model.
@VAR#  VRNAME..........  ECO#    P1    P2    P5    G2    G3 PHINT
PC0001 2500-2600 GDD    IB0001 $1p1$ $1p2$ $1p5$ $1g2$ $1g3$ $1ph$ 
PC0002 2600-2650 GDD    IB0001 185.0 0.750 850.0 750.0 8.50 49.00
PC0003 2650-2700 GDD    IB0001 $3p1$ $3p2$ $3p5$ $3g2$ $3g3$ $3ph$ ! late

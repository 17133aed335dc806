// The cut: how much of the cutter is in the work, what that does to the chip, how much
// metal goes per minute and what the spindle must give for it. The tool makers'
// conventions, in 80-bit extended precision; inputs are millimetres, mm/min and 1/min.
//
// Every formula here expects finite inputs above 0 (the engagement is checked before,
// see tools/CutPick.h) and returns a finite result for them; beyond that the result is
// unspecified, never an exception.
//
// A worked case (D 10 mm, 3 teeth, vc 300 m/min so n 9549.30, fz 0.05 mm from the table,
// ae 1 mm, ap 15 mm, wrought aluminium kc1.1 641 N/mm², mc 0.27):
//   ChipThinningFactor(1, 10)               == 1.6667   (10 / (2 x sqrt(1 x 9)))
//   programmed fz  0.05 x 1.6667            == 0.0833 mm, vf 9549.30 x 3 x 0.0833 == 2387.3
//   EngagementAngle(1, 10)                  == 36.87 degrees
//   MeanChipThickness(1, 10, 0.0833)        == 0.0259 mm
//   RemovalRate(1, 15, 2387.3)              == 35.81 cm³/min
//   SpecificCuttingForce(641, 0.27, 0.0259) == 1719 N/mm²
//   CuttingPower(1, 15, 2387.3, 1719)       == 1.026 kW at the cutter
//   Torque(1.026, 9549.30)                  == 1.026 N·m
#pragma once

// Radial chip thinning: with a width of cut ae below half the diameter, the chip is
// thinner than the feed per tooth, by this factor. Programming fz x factor keeps the
// chip the table means. 1 from ae >= D/2.
//   RCTF = D / (2 x sqrt(ae x (D - ae)))
//   ChipThinningFactor(0.5, 10) ~ 2.294   (5 % of D)     ChipThinningFactor(1, 10) ~ 1.667
//   ChipThinningFactor(2, 10)   == 1.25   (20 % of D)    ChipThinningFactor(5, 10) == 1
long double ChipThinningFactor(long double ae, long double diameter);

// The angle of the cutter's circle in the work, in degrees, from 0 to 180 (ae >= D).
//   phi = arccos(1 - 2 x ae / D)          EngagementAngle(5, 10) == 90
long double EngagementAngle(long double ae, long double diameter);

// The mean chip thickness (Kienzle's, for the cutting force), in mm:
//   hm = (360 / (pi x phi)) x (ae / D) x fz          MeanChipThickness(5, 10, 0.1) ~ 0.0637
long double MeanChipThickness(long double ae, long double diameter, long double fz);
// The part of it that is the cut's geometry, the same for every feed: hm = share x fz,
// to the last bit.   ChipShare(5, 10) ~ 0.637
long double ChipShare(long double ae, long double diameter);

// The material removal rate, cm³/min:  Q = ae x ap x vf / 1000.
//   RemovalRate(80, 2, 280) == 44.8
long double RemovalRate(long double ae, long double ap, long double vf);

// The specific cutting force at chip thickness hm (mm), N/mm²:  kc = kc1.1 x hm^-mc.
//   SpecificCuttingForce(641, 0.27, 1) == 641
long double SpecificCuttingForce(long double kc11, long double mc, long double hm);

// The cutting power at the cutter, kW:  Pc = ae x ap x vf x kc / (60 x 10^6).
// At the spindle it is Pc / efficiency.
//   CuttingPower(80, 2, 280, 1800) / 0.8 == 1.68    (a face mill's worked example)
long double CuttingPower(long double ae, long double ap, long double vf, long double kc);

// The torque at spindle speed n, N·m:  M = Pc x 60000 / (2 x pi x n).
//   Torque(1, 9549.30) ~ 1.000
long double Torque(long double powerKw, long double n);
